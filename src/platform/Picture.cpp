/*
 * Builds pictures and composes them in memory, with pixels and mask held as row-by-row arrays
 * indexed y * width + x. Most raster operations first cut their rectangle down to corners through
 * clip and Intersect and return when nothing is left, so the inner loops index without further
 * checks; drawMirrored instead covers just the size both pictures share. The drawing methods read
 * the source's mask to blend and leave the destination's mask alone, which changes through the
 * mask methods. That mask comes into being on first use, and an empty mask array means fully
 * opaque.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kl {

namespace {
// Runs in the first member initialiser, so an oversized request throws before pixels are
// allocated. 8192 x 8192 is exactly the limit and passes; 8193 x 8192 throws.
int checkedSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (int64_t(width) * height > Picture::kMaxPixels) throw std::bad_alloc();
    return width;
}

}  // namespace

// Clips the rectangle r to [0, w) x [0, h), giving its corners.
static bool clip(int w, int h, const Rect& r, int& x0, int& y0, int& x1, int& y1) {
    // The corners are half-open: x1 and y1 are one past the last pixel. Use them only when the
    // result is true.
    Rect in = Intersect(r, {0, 0, w, h});
    x0 = in.left;
    y0 = in.top;
    x1 = in.left + in.width;
    y1 = in.top + in.height;
    return in.width > 0 && in.height > 0;
}

Rect Intersect(const Rect& a, const Rect& b) {
    // In 64 bits: a far-off rectangle must not wrap around into view.
    int64_t x0 = std::max(a.left, b.left), y0 = std::max(a.top, b.top);
    int64_t x1 = std::min(int64_t(a.left) + a.width, int64_t(b.left) + b.width);
    int64_t y1 = std::min(int64_t(a.top) + a.height, int64_t(b.top) + b.height);
    // Rectangles that merely touch count as empty: {0, 0, 10, 10} and {10, 0, 5, 5} give {10, 0,
    // 0, 0}, not a negative size.
    if (x0 >= x1 || y0 >= y1) return {int(x0), int(y0), 0, 0};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

Picture::Picture(int width, int height)
    : w_(checkedSize(width, height)), h_(std::max(height, 0)), px_(size_t(w_) * h_, 0xFFFFFFu) {}

Color Picture::color(int x, int y) const { return fromRgb(pixel(x, y)); }

std::vector<uint8_t>& Picture::mask() {
    // An empty picture stays without a mask, so hasMask() remains false for it even after this
    // call.
    if (mask_.empty() && w_ > 0 && h_ > 0) mask_.assign(size_t(w_) * h_, 0);
    return mask_;
}

void Picture::fillMask(uint8_t level) {
    auto& m = mask();
    std::fill(m.begin(), m.end(), level);
}

Picture Picture::maskPicture() const {
    Picture out(w_, h_);
    for (size_t i = 0; i < out.px_.size(); ++i) {
        uint32_t g = mask_.empty() ? 0 : mask_[i];
        // Repeats the level in all three channels, 0x80 becoming 0x808080, so drawIntoMask can
        // read it back from red.
        out.px_[i] = (g << 16) | (g << 8) | g;
    }
    return out;
}

void Picture::resize(int width, int height, Color fillColor) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_) return;
    // Built completely before it replaces this picture, so a bad_alloc leaves the old content
    // intact. The new picture has no mask, so a real change of size drops the old one.
    Picture next(width, height);
    next.fillAll(fillColor);
    next.copyRect(*this, bounds(), 0, 0);
    *this = std::move(next);
}

void Picture::fill(const Rect& r, Color c) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, r, x0, y0, x1, y1)) return;
    uint32_t v = toRgb(c);
    for (int y = y0; y < y1; ++y) std::fill(&px_[size_t(y) * w_ + x0], &px_[size_t(y) * w_ + x1], v);
}

void Picture::draw(const Picture& src, int x, int y, const Rect& limit) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, Intersect({x, y, src.w_, src.h_}, limit), x0, y0, x1, y1)) return;
    const bool masked = src.hasMask();
    const int n = x1 - x0;
    for (int dy = y0; dy < y1; ++dy) {
        // Offset of the first visible source pixel: drawn at x = -3, x0 is 0 and reading starts at
        // source column 3. The mask shares this offset.
        const size_t so = size_t(dy - y) * src.w_ + size_t(x0 - x);
        const uint32_t* s = &src.px_[so];
        uint32_t* d = &px_[size_t(dy) * w_ + x0];
        if (!masked) {
            std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
            continue;
        }
        // Sprite masks are mostly runs of opaque and of clear pixels: copy
        // the one, skip the other, blend only what lies between.
        const uint8_t* m = &src.mask_[so];
        // j ends one past the current run, and each branch moves it at least one pixel on. Levels
        // 0, 0, 255, 128 copy two pixels, skip one and blend one.
        for (int i = 0; i < n;) {
            int j = i;
            if (m[i] == 0) {
                while (j < n && m[j] == 0) ++j;
                std::memcpy(d + i, s + i, size_t(j - i) * sizeof(uint32_t));
            } else if (m[i] == 255) {
                while (j < n && m[j] == 255) ++j;
            } else {
                d[i] = BlendPixel(d[i], s[i], m[i]);
                j = i + 1;
            }
            i = j;
        }
    }
}

void Picture::drawScaled(const Picture& src, int x, int y, int w, int h) {
    if (w == src.w_ && h == src.h_) return draw(src, x, y);
    // Also keeps the divisions below from dividing by zero.
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0, y0, x1, y1;
    if (!clip(w_, h_, {x, y, w, h}, x0, y0, x1, y1)) return;
    const bool masked = src.hasMask();
    for (int dy = y0; dy < y1; ++dy) {
        // Rounds down, and as dy - y stays below h, sy stays below the source height. Two source
        // rows stretched to five give 0, 0, 0, 1, 1.
        int sy = int((int64_t(dy - y) * src.h_) / h);
        for (int dx = x0; dx < x1; ++dx) {
            int sx = int((int64_t(dx - x) * src.w_) / w);
            size_t si = size_t(sy) * src.w_ + sx;
            uint32_t& d = px_[size_t(dy) * w_ + dx];
            d = masked ? BlendPixel(d, src.px_[si], src.mask_[si]) : src.px_[si];
        }
    }
}

void Picture::drawMirrored(const Picture& src, bool horizontal) {
    // Only the shared size is written, but mirroring uses the source's full size: a source 5 wide
    // drawn into 3 columns reads columns 4, 3, 2.
    const int w = std::min(w_, src.w_), h = std::min(h_, src.h_);
    const bool masked = src.hasMask();
    for (int y = 0; y < h; ++y) {
        const int sy = horizontal ? y : src.h_ - 1 - y;
        const uint32_t* s = &src.px_[size_t(sy) * src.w_];
        const uint8_t* m = masked ? &src.mask_[size_t(sy) * src.w_] : nullptr;
        uint32_t* d = &px_[size_t(y) * w_];
        for (int x = 0; x < w; ++x) {
            const int sx = horizontal ? src.w_ - 1 - x : x;
            d[x] = masked ? BlendPixel(d[x], s[sx], m[sx]) : s[sx];
        }
    }
}

void Picture::copyRect(const Picture& src, const Rect& r, int x, int y) {
    // Clip the source rectangle to src, then the destination to this.
    const Rect from = Intersect(r, src.bounds());
    if (from.width <= 0 || from.height <= 0) return;
    // Moves the destination by whatever was cut from the source's left and top: r.left = -2 with x
    // = 10 gives dx = 12.
    const int64_t dx = int64_t(from.left) - r.left + x, dy = int64_t(from.top) - r.top + y;
    // Must come before the casts to int: past this test dx and dy lie near the picture and fit.
    if (dx >= w_ || dy >= h_ || dx + from.width <= 0 || dy + from.height <= 0) return;
    int x0, y0, x1, y1;
    if (!clip(w_, h_, {int(dx), int(dy), from.width, from.height}, x0, y0, x1, y1)) return;
    const int ox = int(dx) - from.left, oy = int(dy) - from.top;  // destination minus source
    for (int row = y0; row < y1; ++row) {
        const uint32_t* s = &src.px_[size_t(row - oy) * src.w_ + (x0 - ox)];
        // memcpy requires that the two rows do not overlap.
        std::memcpy(&px_[size_t(row) * w_ + x0], s, size_t(x1 - x0) * sizeof(uint32_t));
    }
}

void Picture::drawIntoMask(const Picture& src, int x, int y) { drawIntoMaskScaled(src, x, y, src.w_, src.h_); }

void Picture::drawIntoMaskScaled(const Picture& src, int x, int y, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0, y0, x1, y1;
    if (!clip(w_, h_, {x, y, w, h}, x0, y0, x1, y1)) return;
    // Asked for after clipping, so a draw wholly outside creates no mask.
    auto& m = mask();
    for (int dy = y0; dy < y1; ++dy) {
        int sy = int((int64_t(dy - y) * src.h_) / h);
        for (int dx = x0; dx < x1; ++dx) {
            int sx = int((int64_t(dx - x) * src.w_) / w);
            // Replaces the old level without blending, and ignores the source's own mask.
            m[size_t(dy) * w_ + dx] = uint8_t(src.px_[size_t(sy) * src.w_ + sx] >> 16);
        }
    }
}

void Picture::invertInside(const Rect& r, const Rect& limit) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, Intersect({r.left + 1, r.top + 1, r.width - 1, r.height - 1}, limit), x0, y0, x1, y1)) return;
    // Flips the 24 colour bits and leaves the top byte alone; a second identical call restores the
    // colours.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) px_[size_t(y) * w_ + x] ^= 0xFFFFFFu;
}

void Picture::frameRect(const Rect& r, Color c) {
    // Without this, a width of 0 would still paint a column at r.left - 1.
    if (r.width <= 0 || r.height <= 0) return;
    // Each edge is clipped by itself, so a frame partly outside shows no line along the picture's
    // border.
    fill({r.left, r.top, r.width, 1}, c);
    fill({r.left, r.top + r.height - 1, r.width, 1}, c);
    fill({r.left, r.top, 1, r.height}, c);
    fill({r.left + r.width - 1, r.top, 1, r.height}, c);
}

}  // namespace kl
