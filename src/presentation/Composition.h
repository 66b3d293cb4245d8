// What the picture area (BlankPicture) was last composed from, so that a
// redraw recomposes only where that changed: the sprites' old and new
// bounds, a pressed click area, and what a partial redraw left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/Picture.h"

namespace kl {

// One layer of the composition: the sprite of slot `slot`, its picture
// `final` drawn at (x, y). `final` is used only during the redraw that made
// the layer; the record compares stamps.
struct ComposedSprite {
    int slot = 0;
    const Picture* final = nullptr;
    uint64_t stamp = 0;
    Rect bounds;
};

// Everything the pixels of the area are made from.
struct AreaLayers {
    const Picture* picture = nullptr;  // the card picture, or none
    uint64_t pictureStamp = 0;
    bool fill = false;  // the area is first filled with bg
    Color bg;
    std::vector<ComposedSprite> sprites;  // in slot order
    bool inverted = false;
    Rect invert;  // the click area's rectangle (its inside is inverted)
};

// Draws the layers into the rectangle r of area (and nowhere else).
void ComposeArea(Picture& area, const AreaLayers& layers, const Rect& r);
// The same into `to`, whose pixel (0, 0) is the area's point (left, top);
// r lies inside the area.
void ComposeAreaInto(Picture& to, const AreaLayers& layers, const Rect& r, int left, int top);

// Where the composed pixels of a band lie: the area's point (left, top) is
// the pixel (0, 0) of `from` (the area itself, or a band-sized picture).
struct BandPixels {
    const Picture* from = nullptr;
    int left = 0, top = 0;
    // The band's changed pixels are on the window surface already (see
    // SurfaceView); the band is where they lie.
    bool onSurface = false;
};

// The window surface, where the area's point (0, 0) lies at (left, top).
struct SurfaceView {
    Picture* pixels = nullptr;
    int left = 0, top = 0;
};

// Gets each band of the area that the window must now show, as soon as the
// band is composed (so that copying it reads pixels still in the cache);
// `last` marks the last band of a rectangle.
using ShowBand = std::function<void(const Rect& band, bool last, const BandPixels& pixels)>;

class AreaRecord {
public:
    // Recomposes area for layers where it may differ from what it shows, or
    // all of it when there is no usable record; then records layers. The
    // window surface, whose stamp is `shown`, gets through `show` the
    // rectangles that the last redraw recomposed while it still shows what
    // the record last handed to it, else all of area.
    // Given the surface (whose stamp is `shown`), a recomposition of all of
    // the area, while the surface shows all of it, writes the pixels that
    // change into both in one pass and hands the bands over as onSurface.
    void Redraw(Picture& area, AreaLayers layers, uint64_t shown, const ShowBand& show,
                const SurfaceView& surface = {});
    // Composes only the rectangle r (a partial redraw), hands it to show
    // (the window surface's stamp is `shown`), and remembers that the area no longer matches the record there.
    void RedrawPart(Picture& area, const AreaLayers& layers, const Rect& r, uint64_t shown, const ShowBand& show);
    void Forget() { valid_ = mirror_ = false; }

    // The surface now shows area (its stamp after the copy).
    void Shown(uint64_t stamp) { shownStamp_ = stamp; }
    // The surface, whose stamp was `before`, was drawn on only outside the
    // area since and has the stamp `after` now: it shows as much of the area
    // as it did.
    void ShownOutside(uint64_t before, uint64_t after) {
        if (shownStamp_ == before) shownStamp_ = after;
    }

private:
    // The rectangles where area may differ from layers; false: all of it.
    bool Changes(const Picture& area, const AreaLayers& layers, std::vector<Rect>& out) const;
    // Composes r band by band, handing each band to show (when given) at
    // once. whole: r is all of area, composed afresh; then with mirrored
    // (the surface shows all of area) only the pixels that change in area
    // are handed over.
    void ComposeBands(Picture& area, const AreaLayers& layers, const Rect& r, const ShowBand* show, bool whole,
                      bool mirrored, const SurfaceView& surface = {});
    // The surface (stamp `shown`) still shows all of area as the last redraw left both.
    bool Mirrored(const Picture& area, uint64_t shown) const {
        return mirror_ && shown == shownStamp_ && area.stamp() == mirrorStamp_;
    }

    bool valid_ = false;
    uint64_t areaStamp_ = 0;
    AreaLayers layers_;
    std::vector<Rect> stale_;  // composed since from other layers
    uint64_t shownStamp_ = 0;
    bool mirror_ = false;       // the last redraw left the surface showing all of area
    uint64_t mirrorStamp_ = 0;  // area's stamp then
    Picture band_;              // where a band is composed before it reaches the area
};

// The smallest rectangle holding both a and b.
Rect BoundingBox(const Rect& a, const Rect& b);

// Merges overlapping or touching rectangles into their bounding boxes.
void MergeRects(std::vector<Rect>& rects);

}  // namespace kl
