// A sprite: a small picture with an optional mask drawn over the card picture.
#pragma once

#include <memory>
#include <string>

#include "formats/datafile/Records.h"
#include "graphics/Picture.h"

namespace kl {

struct Game;

struct KLSprite {
    PicturePtr MyPicture;
    int x = 0, y = 0;
    std::string Name;
    PicturePtr MyMask;
    bool TimeToDraw = false;
    PicturePtr Final;
    bool hidden = false;
    int xScale = 0, yscale = 0;
    bool XFlipped = false, YFlipped = false;
    int fade = 0;
    int xrepeat = 1, yrepeat = 1;

    // A sprite of the library keeps its stored picture and mask, decoded by
    // Decode() when a script first uses it (until then both are none).
    void Keep(StoredBytes picture, StoredBytes mask);
    void Decode();
    // What Decode() will allocate, from the stored pictures' declared
    // frames (0 once decoded), and what the decoded pictures hold.
    size_t PendingBytes() const;
    size_t DecodedBytes() const;

    // A new sprite sharing the pictures, with the place, scales, flips and
    // flags copied; Final none, fade 0, repeat counts 1.
    std::shared_ptr<KLSprite> Clone() const;
    // Rebuilds Final (with its mask) from the fields. When a flip or a fade
    // fails (memory running out) it shows the fatal alert and quits the game;
    // other faults (a picture too large to make) reach the caller.
    void PreparePicture(Game& game);

    // The redraw's tests on Final at (x, y): it touches a picture area of
    // width x height (an edge counts), or the rectangle r of a partial redraw.
    bool TouchesArea(int width, int height) const;
    bool TouchesRect(const Rect& r) const;

private:
    StoredBytes storedPicture_, storedMask_;
    bool stored_ = false;
};

}  // namespace kl
