// What the window's drawing keeps between redraws (presentation/Drawing.cpp,
// CardChange.cpp): the picture area BlankPicture and what it was composed
// from, the decoded card pictures, the frames last drawn, and the redraw
// requests of the sprite commands (screenchanges, drawsmart, smartbounds).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Types.h"
#include "graphics/Picture.h"
#include "presentation/Composition.h"
#include "presentation/PictureCache.h"

namespace kl {

struct DrawingState {
    PicturePtr BlankPicture;
    PictureCache CardPictures;  // the decoded card pictures, bounded (a cache, not game state)
    // False from the start of a card change until its layout is done:
    // DrawPicture draws nothing of a half-made card.
    bool MayDrawpicture = false;
    // The changes since the last redraw; drawsmart asks for a partial redraw
    // of smartbounds (left, top, width, height) after a single sprite move.
    int screenchanges = 0;
    bool drawsmart = false;
    std::array<int, 4> smartbounds{0, 0, 0, 0};
    // What BlankPicture was last composed from.
    AreaRecord composed;
    // The frames last drawn by DrawBoxes, and the window surface's stamp
    // while it is known to show them still (0: not known).
    struct FramesDrawn {
        bool wide = false, framePict = false, frameTxt = false;
        int w = 0, h = 0;
        Color bg;
        Rect area;  // where the picture area was shown, inside the frames
        bool operator==(const FramesDrawn&) const = default;
    } framesDrawn;
    uint64_t framesStamp = 0;
    // --show-areas: where the buttons' outlines were drawn outside the picture area.
    std::vector<Rect> buttonOutlines;

    // Whether BlankPicture is there and of the picture area's size.
    bool AreaIs(int width, int height) const {
        return BlankPicture && BlankPicture->width() == width && BlankPicture->height() == height;
    }
};

}  // namespace kl
