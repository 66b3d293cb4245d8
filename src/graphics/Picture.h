// A picture of the game: 32-bit RGB pixels and an optional 8-bit mask
// (0 opaque, 255 fully transparent, grey levels blend). All composition of
// the picture area happens on these, in the core, so drawing is pixel-exact
// and testable without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Types.h"

namespace kl {

// The runs of a mask, found once per mask and kept with the picture until
// the mask changes: per row, the spans of opaque pixels (copied whole) and of
// partly transparent ones (blended); fully transparent pixels have no run.
struct MaskRuns {
    struct Run {
        int32_t start;
        int32_t length;  // negative: a span to blend; positive: an opaque span
        // A span to blend may be blended up to here (in whole groups of four
        // pixels): the opaque or clear pixels just past it, which the blend
        // writes just as the draw does, up to three of them in the row.
        int32_t room;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> rowFirst;  // runs of row y: [rowFirst[y], rowFirst[y + 1])
};

class Picture {
public:
    // The largest picture made (8192 x 8192 pixels): a bigger one throws
    // std::bad_alloc, so that a damaged size or a runaway scale is a clear
    // out-of-memory fault rather than an unbounded allocation.
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;
    // What a pixel takes at most: its colour and its mask value.
    static constexpr size_t kBytesPerPixel = 5;

    Picture() = default;
    // A new picture is white all over and has no mask. Sizes are clamped to >= 0.
    Picture(int width, int height);
    // The same without the white: its pixels hold whatever its store held
    // (maybe a picture gone before), for a maker that writes every pixel
    // before anything reads one.
    struct Unwritten {};
    Picture(int width, int height, Unwritten);
    Picture(const Picture&) = default;
    Picture(Picture&&) noexcept = default;
    Picture& operator=(const Picture&) = default;
    Picture& operator=(Picture&&) noexcept = default;
    // A large pixel store is kept for the next picture made (see PixelPool.h).
    ~Picture();

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    Rect bounds() const { return {0, 0, w_, h_}; }

    // Pixels are 0x00RRGGBB.
    uint32_t pixel(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    void setPixel(int x, int y, uint32_t rgb) {
        stamp_ = 0;
        px_[size_t(y) * w_ + x] = rgb & 0xFFFFFFu;
    }
    Color color(int x, int y) const;
    const std::vector<uint32_t>& pixels() const { return px_; }
    // Writable pixels: the caller changes them now, not through a reference
    // kept for later (the content stamp is renewed by this call).
    std::vector<uint32_t>& pixels() {
        stamp_ = 0;
        return px_;
    }

    // A number naming the present content (pixels and mask): it changes
    // whenever the picture may have changed, and no other picture's content
    // has it unless that picture is a copy of this one.
    uint64_t stamp() const;

    bool hasMask() const { return !mask_.empty(); }
    // The mask, created opaque (0) all over on first use; the same rule as
    // for the writable pixels holds.
    std::vector<uint8_t>& mask();
    const std::vector<uint8_t>& maskData() const { return mask_; }
    uint8_t maskAt(int x, int y) const { return mask_.empty() ? 0 : mask_[size_t(y) * w_ + x]; }
    void dropMask() {
        maskChanged();
        mask_.clear();
    }
    // The runs of the mask (none without a mask, or for a mask too
    // fragmented for runs to pay), found on first use.
    const MaskRuns* maskRuns() const;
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
    // The same, writing only the pixels that differ; gives the bounding box
    // of the pixels changed (empty when none did).
    Rect copyRectChanges(const Picture& src, const Rect& r, int x, int y);
    // The same, also writing the pixels changed into twin, whose point
    // (tx, ty) is this picture's (0, 0) and which shows this picture's pixels
    // there (a window surface showing it): one pass writes both, and twin
    // changes just where this picture does. The pixels written in twin lie
    // in the returned box moved by (tx, ty). Where twin cannot hold all of
    // the rectangle written, it is compared and copied apart.
    Rect copyRectChanges(const Picture& src, const Rect& r, int x, int y, Picture& twin, int tx, int ty);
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
    void maskChanged() {
        stamp_ = 0;
        runs_.reset();
        runsTried_ = false;
    }
    bool copyTarget(const Picture& src, const Rect& r, int x, int y, Rect& to, int& ox, int& oy) const;
    Rect copyChangedRows(const Picture& src, const Rect& to, int ox, int oy, Picture* twin, int64_t tx, int64_t ty);
    void drawRows(const Picture& src, int x, int y, int x0, int y0, int x1, int y1);

    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
    std::vector<uint8_t> mask_;
    mutable uint64_t stamp_ = 0;  // 0: not named since the last change
    mutable std::shared_ptr<const MaskRuns> runs_;
    mutable bool runsTried_ = false;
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
