#include "platform/Picture.h"

#include <algorithm>

namespace kl {

Picture::Picture(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(size_t(w_) * h_, 0xFFFFFFu) {}

Color Picture::color(int x, int y) const { return fromRgb(pixel(x, y)); }

std::vector<uint8_t>& Picture::mask() {
    if (mask_.empty() && w_ > 0 && h_ > 0) mask_.assign(size_t(w_) * h_, 0);
    return mask_;
}

namespace {
// Clips a destination rectangle to [0, w) x [0, h).
bool clip(int w, int h, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    return x0 < x1 && y0 < y1;
}

inline uint32_t blend(uint32_t dst, uint32_t src, unsigned m) {
    // m: 0 takes src, 255 keeps dst.
    if (m == 0) return src;
    if (m == 255) return dst;
    unsigned a = 255 - m;
    auto ch = [&](int s) {
        unsigned d = (dst >> s) & 0xFF, c = (src >> s) & 0xFF;
        return ((c * a + d * m + 127) / 255) << s;
    };
    return ch(16) | ch(8) | ch(0);
}
}  // namespace

void Picture::fill(const Rect& r, Color c) {
    int x0 = r.left, y0 = r.top, x1 = r.left + r.width, y1 = r.top + r.height;
    if (!clip(w_, h_, x0, y0, x1, y1)) return;
    uint32_t v = toRgb(c);
    for (int y = y0; y < y1; ++y) std::fill(&px_[size_t(y) * w_ + x0], &px_[size_t(y) * w_ + x1], v);
}

void Picture::draw(const Picture& src, int x, int y) {
    int x0 = x, y0 = y, x1 = x + src.w_, y1 = y + src.h_;
    if (!clip(w_, h_, x0, y0, x1, y1)) return;
    const bool masked = src.hasMask();
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* s = &src.px_[size_t(dy - y) * src.w_ + (x0 - x)];
        uint32_t* d = &px_[size_t(dy) * w_ + x0];
        if (!masked) {
            std::copy(s, s + (x1 - x0), d);
            continue;
        }
        const uint8_t* m = &src.mask_[size_t(dy - y) * src.w_ + (x0 - x)];
        for (int i = 0; i < x1 - x0; ++i) d[i] = blend(d[i], s[i], m[i]);
    }
}

void Picture::drawScaled(const Picture& src, int x, int y, int w, int h) {
    if (w == src.w_ && h == src.h_) return draw(src, x, y);
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!clip(w_, h_, x0, y0, x1, y1)) return;
    const bool masked = src.hasMask();
    for (int dy = y0; dy < y1; ++dy) {
        int sy = int((int64_t(dy - y) * src.h_) / h);
        for (int dx = x0; dx < x1; ++dx) {
            int sx = int((int64_t(dx - x) * src.w_) / w);
            size_t si = size_t(sy) * src.w_ + sx;
            uint32_t& d = px_[size_t(dy) * w_ + dx];
            d = masked ? blend(d, src.px_[si], src.mask_[si]) : src.px_[si];
        }
    }
}

void Picture::copyRect(const Picture& src, const Rect& r, int x, int y) {
    // Clip the source rectangle to src, then the destination to this.
    int sx0 = std::max(r.left, 0), sy0 = std::max(r.top, 0);
    int sx1 = std::min(r.left + r.width, src.w_), sy1 = std::min(r.top + r.height, src.h_);
    int ox = x - r.left, oy = y - r.top;
    int x0 = sx0 + ox, y0 = sy0 + oy, x1 = sx1 + ox, y1 = sy1 + oy;
    if (sx0 >= sx1 || sy0 >= sy1 || !clip(w_, h_, x0, y0, x1, y1)) return;
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* s = &src.px_[size_t(dy - oy) * src.w_ + (x0 - ox)];
        std::copy(s, s + (x1 - x0), &px_[size_t(dy) * w_ + x0]);
    }
}

void Picture::drawIntoMask(const Picture& src, int x, int y) { drawIntoMaskScaled(src, x, y, src.w_, src.h_); }

void Picture::drawIntoMaskScaled(const Picture& src, int x, int y, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!clip(w_, h_, x0, y0, x1, y1)) return;
    auto& m = mask();
    for (int dy = y0; dy < y1; ++dy) {
        int sy = int((int64_t(dy - y) * src.h_) / h);
        for (int dx = x0; dx < x1; ++dx) {
            int sx = int((int64_t(dx - x) * src.w_) / w);
            m[size_t(dy) * w_ + dx] = uint8_t(src.px_[size_t(sy) * src.w_ + sx] >> 16);
        }
    }
}

void Picture::invertInside(const Rect& r) {
    int x0 = r.left + 1, y0 = r.top + 1, x1 = r.left + r.width, y1 = r.top + r.height;
    if (!clip(w_, h_, x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) px_[size_t(y) * w_ + x] ^= 0xFFFFFFu;
}

void Picture::frameRect(const Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    fill({r.left, r.top, r.width, 1}, c);
    fill({r.left, r.top + r.height - 1, r.width, 1}, c);
    fill({r.left, r.top, 1, r.height}, c);
    fill({r.left + r.width - 1, r.top, 1, r.height}, c);
}

}  // namespace kl
