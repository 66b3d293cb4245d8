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
    Picture() = default;
    // A new picture is white all over and has no mask. Sizes are clamped to >= 0.
    Picture(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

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

    // Raster operations. Rectangles are clipped to the picture.
    void fill(const Rect& r, Color c);
    void fillAll(Color c) { fill({0, 0, w_, h_}, c); }
    // Draws src at (x, y) in its own size, blending through src's mask when it has one.
    void draw(const Picture& src, int x, int y);
    // Draws src stretched to w x h at (x, y) (nearest neighbour), through its mask.
    void drawScaled(const Picture& src, int x, int y, int w, int h);
    // Copies the rectangle r of src to (x, y) with no blending and no mask.
    void copyRect(const Picture& src, const Rect& r, int x, int y);
    // Writes the grey level of src's pixels (their red channel) into this mask at (x, y).
    void drawIntoMask(const Picture& src, int x, int y);
    void drawIntoMaskScaled(const Picture& src, int x, int y, int w, int h);
    // Inverts the colours of the strict inside of the rectangle.
    void invertInside(const Rect& r);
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

}  // namespace kl
