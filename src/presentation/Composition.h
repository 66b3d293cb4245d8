// What the picture area (BlankPicture) was last composed from, so that a
// redraw recomposes only where that changed: the sprites' old and new
// bounds, a pressed click area, and what a partial redraw left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Picture.h"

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

// Gets each band of the area that the window must now show, as soon as the
// band is composed (so that copying it reads pixels still in the cache);
// `last` marks the last band of a rectangle.
using ShowBand = std::function<void(const Rect& band, bool last)>;

class AreaRecord {
public:
    // Recomposes area for layers where it may differ from what it shows, or
    // all of it when there is no usable record; then records layers. The
    // window surface, whose stamp is `shown`, gets through `show` the
    // rectangles that the last redraw recomposed while it still shows what
    // the record last handed to it, else all of area.
    void Redraw(Picture& area, AreaLayers layers, uint64_t shown, const ShowBand& show);
    // Composes only the rectangle r (a partial redraw), hands it to show,
    // and remembers that the area no longer matches the record there.
    void RedrawPart(Picture& area, const AreaLayers& layers, const Rect& r, const ShowBand& show);
    void Forget() { valid_ = false; }

    // The surface now shows area (its stamp after the copy).
    void Shown(uint64_t stamp) { shownStamp_ = stamp; }

private:
    // The rectangles where area may differ from layers; false: all of it.
    bool Changes(const Picture& area, const AreaLayers& layers, std::vector<Rect>& out) const;

    bool valid_ = false;
    uint64_t areaStamp_ = 0;
    AreaLayers layers_;
    std::vector<Rect> stale_;  // composed since from other layers
    uint64_t shownStamp_ = 0;
};

// The smallest rectangle holding both a and b.
Rect BoundingBox(const Rect& a, const Rect& b);

// Merges overlapping or touching rectangles into their bounding boxes.
void MergeRects(std::vector<Rect>& rects);

}  // namespace kl
