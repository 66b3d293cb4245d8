// A picture of the game: 32-bit RGB pixels and an optional 8-bit mask
// (0 opaque, 255 fully transparent, grey levels blend). All composition of
// the picture area happens on these, in the core, so drawing is pixel-exact
// and testable without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Types.h"

namespace kl {

class Picture {
public:
    // The largest picture made (8192 x 8192 pixels): a bigger one throws
    // std::bad_alloc, so that a damaged size or a runaway scale is a clear
    // out-of-memory fault rather than an unbounded allocation.
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    Picture() = default;
    // A new picture is white all over and has no mask. Sizes are clamped to >= 0.
    Picture(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    Rect bounds() const { return {0, 0, w_, h_}; }

    // Pixels are 0x00RRGGBB.
    uint32_t pixel(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    void setPixel(int x, int y, uint32_t rgb) { px_[size_t(y) * w_ + x] = rgb & 0xFFFFFFu; }
    Color color(int x, int y) const;
    const std::vector<uint32_t>& pixels() const { return px_; }
    std::vector<uint32_t>& pixels() { return px_; }

    bool hasMask() const { return !mask_.empty(); }
    // The mask, created opaque (0) all over on first use.
    std::vector<uint8_t>& mask();
    const std::vector<uint8_t>& maskData() const { return mask_; }
    uint8_t maskAt(int x, int y) const { return mask_.empty() ? 0 : mask_[size_t(y) * w_ + x]; }
    void dropMask() { mask_.clear(); }
    // Sets the whole mask to one grey level (creating it).
    void fillMask(uint8_t level);
    // The mask as a grey picture (black where opaque); black all over when
    // there is no mask yet.
    Picture maskPicture() const;

    // Changes the size, keeping the top-left content; new parts get fill.
    void resize(int width, int height, Color fill);

    // Raster operations. Rectangles are clipped to the picture; the clip
    // rectangle, where given, limits the pixels written.
    void fill(const Rect& r, Color c);
    void fillAll(Color c) { fill({0, 0, w_, h_}, c); }
    // Draws src at (x, y) in its own size, blending through src's mask when it has one.
    void draw(const Picture& src, int x, int y) { draw(src, x, y, bounds()); }
    void draw(const Picture& src, int x, int y, const Rect& clip);
    // Draws src stretched to w x h at (x, y) (nearest neighbour), through its mask.
    void drawScaled(const Picture& src, int x, int y, int w, int h);
    // Draws src mirrored left-right (horizontal) or top-bottom at (0, 0),
    // through src's mask.
    void drawMirrored(const Picture& src, bool horizontal);
    // Copies the rectangle r of src to (x, y) with no blending and no mask.
    void copyRect(const Picture& src, const Rect& r, int x, int y);
    // Writes the grey level of src's pixels (their red channel) into this mask at (x, y).
    void drawIntoMask(const Picture& src, int x, int y);
    void drawIntoMaskScaled(const Picture& src, int x, int y, int w, int h);
    // Inverts the colours of the strict inside of the rectangle: its
    // one-pixel border keeps its colours.
    void invertInside(const Rect& r) { invertInside(r, bounds()); }
    void invertInside(const Rect& r, const Rect& clip);
    void frameRect(const Rect& r, Color c);

    bool operator==(const Picture& o) const {
        return w_ == o.w_ && h_ == o.h_ && px_ == o.px_ && mask_ == o.mask_;
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
    std::vector<uint8_t> mask_;
};

using PicturePtr = std::shared_ptr<Picture>;

inline uint32_t toRgb(Color c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
inline Color fromRgb(uint32_t p) { return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }

// The intersection of two rectangles (empty: width or height 0).
Rect Intersect(const Rect& a, const Rect& b);

// One pixel of src over dst through mask level m (0 takes src, 255 keeps
// dst): dst * m / 255 + src * (255 - m) / 255 per channel, rounded.
inline uint32_t BlendPixel(uint32_t dst, uint32_t src, unsigned m) {
    if (m == 0) return src;
    if (m == 255) return dst;
    const unsigned a = 255 - m;
    // Red and blue in one word, green in another; x / 255 rounded is
    // (x + 128 + ((x + 128) >> 8)) >> 8 for x up to 255 * 255.
    uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * m + 0x800080u;
    uint32_t g = (src & 0x00FF00u) * a + (dst & 0x00FF00u) * m + 0x008000u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return rb | g;
}

}  // namespace kl
