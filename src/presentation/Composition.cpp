#include "presentation/Composition.h"

#include <algorithm>

#include "presentation/PictureEffects.h"

namespace kl {

namespace {

int64_t AreaOf(const Rect& r) { return int64_t(r.width) * r.height; }

bool SameLayer(const ComposedSprite& a, const ComposedSprite& b) {
    return a.slot == b.slot && a.stamp == b.stamp && a.bounds.left == b.bounds.left && a.bounds.top == b.bounds.top;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

bool Touch(const Rect& a, const Rect& b) {
    return int64_t(a.left) <= int64_t(b.left) + b.width && int64_t(b.left) <= int64_t(a.left) + a.width &&
           int64_t(a.top) <= int64_t(b.top) + b.height && int64_t(b.top) <= int64_t(a.top) + a.height;
}

// A band's pixels (of the area, the layers under it and the surface) stay in
// the first-level cache between composing it and copying it out.
constexpr int64_t kBandBytes = 16 * 1024;

// The layers drawn under r replace what r held before: a fill, or a card
// picture with no mask covering r.
bool CoversOld(const AreaLayers& layers, const Rect& r) {
    if (layers.fill) return true;
    const Picture* p = layers.picture;
    return p && !p->hasMask() && r.left + r.width <= p->width() && r.top + r.height <= p->height();
}

// Nothing but the card picture, with no mask, lies in r.
bool PictureOnly(const AreaLayers& layers, const Rect& r) {
    if (!CoversOld(layers, r) || layers.fill || (layers.inverted && Touch(layers.invert, r))) return false;
    for (const ComposedSprite& s : layers.sprites)
        if (Touch(s.bounds, r)) return false;
    return true;
}

}  // namespace

void ComposeAreaInto(Picture& to, const AreaLayers& layers, const Rect& r, int left, int top) {
    const Rect t{r.left - left, r.top - top, r.width, r.height};
    if (layers.fill) to.fill(t, layers.bg);
    if (layers.picture) to.draw(*layers.picture, -left, -top, t);
    for (const ComposedSprite& s : layers.sprites)
        if (Touch(s.bounds, r)) to.draw(*s.final, s.bounds.left - left, s.bounds.top - top, t);
    if (layers.inverted) {
        // The inverted inside, clipped to r in 64 bits (the click area's
        // rectangle comes from the script), then given back its border.
        const Rect& v = layers.invert;
        const int64_t x0 = std::max<int64_t>(int64_t(v.left) + 1, r.left);
        const int64_t y0 = std::max<int64_t>(int64_t(v.top) + 1, r.top);
        const int64_t x1 = std::min<int64_t>(int64_t(v.left) + v.width, int64_t(r.left) + r.width);
        const int64_t y1 = std::min<int64_t>(int64_t(v.top) + v.height, int64_t(r.top) + r.height);
        if (x0 < x1 && y0 < y1)
            GameMethods::MyInvert(to, int(x0) - left - 1, int(y0) - top - 1, int(x1 - x0) + 1, int(y1 - y0) + 1, t);
    }
}

void ComposeArea(Picture& area, const AreaLayers& layers, const Rect& r) { ComposeAreaInto(area, layers, r, 0, 0); }

void AreaRecord::ComposeBands(Picture& area, const AreaLayers& layers, const Rect& rect, const ShowBand* show,
                              bool whole, bool mirrored, const SurfaceView& surface) {
    const Rect r = Intersect(rect, area.bounds());
    if (r.width <= 0 || r.height <= 0) return;
    if (!show) return ComposeArea(area, layers, r);
    const int rows = int(std::clamp<int64_t>(kBandBytes / (int64_t(r.width) * 4), 1, r.height));
    for (int top = r.top; top < r.top + r.height; top += rows) {
        const int h = std::min(rows, r.top + r.height - top);
        const Rect band{r.left, top, r.width, h};
        const bool last = top + h == r.top + r.height;
        if (!whole) {
            // A few small rectangles: composed in place.
            ComposeArea(area, layers, band);
            (*show)(band, last, {&area, 0, 0});
            continue;
        }
        // All of the area: each band is composed apart (or read from the card
        // picture where it is all there is), then copied into the area where it
        // differs from it, so that what is there already is only read.
        BandPixels src{layers.picture, 0, 0};
        if (!PictureOnly(layers, band)) {
            // (Kept between bands and redraws: only its top-left r.width x h is used.)
            if (band_.width() < r.width || band_.height() < rows) band_ = Picture(r.width, rows);
            if (!CoversOld(layers, band)) band_.copyRect(area, band, 0, 0);
            ComposeAreaInto(band_, layers, band, r.left, top);
            src = {&band_, r.left, top};
        }
        const Rect from{band.left - src.left, top - src.top, band.width, h};
        if (mirrored && surface.pixels) {
            // The surface shows the area: what changes in one changes in the other.
            const Rect changed =
                area.copyRectChanges(*src.from, from, band.left, top, *surface.pixels, surface.left, surface.top);
            (*show)(changed, last, {&area, 0, 0, true});
            continue;
        }
        const Rect changed = area.copyRectChanges(*src.from, from, band.left, top);
        // While the window shows the area, its pixels change just where the
        // area's do; else all of the band is compared with it.
        (*show)(mirrored ? changed : band, last, src);
    }
}

Rect BoundingBox(const Rect& a, const Rect& b) {
    const int l = std::min(a.left, b.left), t = std::min(a.top, b.top);
    const int r = std::max(a.left + a.width, b.left + b.width);
    const int bo = std::max(a.top + a.height, b.top + b.height);
    return {l, t, r - l, bo - t};
}

void MergeRects(std::vector<Rect>& rects) {
    // Two rectangles that overlap or share an edge become their bounding box,
    // until no two do; the lists here hold a few dozen at most.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!Touch(rects[i], rects[j])) continue;
                rects[i] = BoundingBox(rects[i], rects[j]);
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                merged = true;
                break;
            }
    }
}

bool AreaRecord::Changes(const Picture& area, const AreaLayers& now, std::vector<Rect>& out) const {
    const AreaLayers& was = layers_;
    if (!valid_ || areaStamp_ != area.stamp()) return false;
    // A card picture with a mask blends over what the area held before.
    if (now.picture && now.picture->hasMask()) return false;
    if (was.pictureStamp != now.pictureStamp || was.fill != now.fill) return false;
    if (now.fill && (was.bg.r != now.bg.r || was.bg.g != now.bg.g || was.bg.b != now.bg.b)) return false;

    std::vector<Rect> rects = stale_;
    // Both lists are in slot order: a layer that appears, disappears, moves
    // or changes its picture changes the area under its old and new bounds.
    size_t i = 0, j = 0;
    while (i < was.sprites.size() || j < now.sprites.size()) {
        const ComposedSprite* a = i < was.sprites.size() ? &was.sprites[i] : nullptr;
        const ComposedSprite* b = j < now.sprites.size() ? &now.sprites[j] : nullptr;
        if (a && b && a->slot == b->slot) {
            if (!SameLayer(*a, *b)) {
                // A sprite moved by a little: one rectangle for both places.
                if (Touch(a->bounds, b->bounds)) {
                    rects.push_back(BoundingBox(a->bounds, b->bounds));
                } else {
                    rects.push_back(a->bounds);
                    rects.push_back(b->bounds);
                }
            }
            ++i, ++j;
        } else if (a && (!b || a->slot < b->slot)) {
            rects.push_back(a->bounds);
            ++i;
        } else {
            rects.push_back(b->bounds);
            ++j;
        }
    }
    if (was.inverted != now.inverted || (now.inverted && !SameRect(was.invert, now.invert))) {
        if (was.inverted) rects.push_back(was.invert);
        if (now.inverted) rects.push_back(now.invert);
    }

    int64_t total = 0;
    for (const Rect& r : rects) {
        const Rect c = Intersect(r, area.bounds());
        if (c.width <= 0 || c.height <= 0) continue;
        out.push_back(c);
        total += AreaOf(c);
    }
    // Past half of the area one pass over all of it is cheaper.
    if (total * 2 > AreaOf(area.bounds())) return false;
    MergeRects(out);
    return true;
}

void AreaRecord::Redraw(Picture& area, AreaLayers layers, uint64_t shown, const ShowBand& show,
                        const SurfaceView& surface) {
    const bool mirrored = Mirrored(area, shown);
    std::vector<Rect> rects;
    if (Changes(area, layers, rects)) {
        // The surface shows the rest of the area already unless it was drawn
        // on since: then all of it is handed over once composed.
        const bool current = shown == shownStamp_;
        for (const Rect& r : rects) ComposeBands(area, layers, r, current ? &show : nullptr, false, mirrored);
        if (!current) show(area.bounds(), true, {&area, 0, 0});
        mirror_ = mirrored || !current;
    } else {
        ComposeBands(area, layers, area.bounds(), &show, true, mirrored, surface);
        mirror_ = true;
    }
    mirrorStamp_ = area.stamp();
    valid_ = !(layers.picture && layers.picture->hasMask());
    areaStamp_ = area.stamp();
    stale_.clear();
    for (ComposedSprite& s : layers.sprites) s.final = nullptr;  // not kept past this redraw
    layers.picture = nullptr;
    layers_ = std::move(layers);
}

void AreaRecord::RedrawPart(Picture& area, const AreaLayers& layers, const Rect& r, uint64_t shown,
                            const ShowBand& show) {
    mirror_ = Mirrored(area, shown);
    if (valid_ && areaStamp_ != area.stamp()) valid_ = false;
    ComposeBands(area, layers, r, &show, false, mirror_);
    mirrorStamp_ = area.stamp();
    if (!valid_) return;
    areaStamp_ = area.stamp();
    stale_.push_back(r);
    // Many partial redraws in a row: keep their bounding box only.
    if (stale_.size() > 16) {
        Rect box = stale_[0];
        for (const Rect& s : stale_) box = BoundingBox(box, s);
        stale_.assign(1, box);
    }
}

}  // namespace kl
