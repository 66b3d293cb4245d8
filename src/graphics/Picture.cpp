#include "graphics/Picture.h"
#include "graphics/PixelPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "base/cpu/Sse2.h"

namespace kl {

namespace {
int checkedSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (int64_t(width) * height > Picture::kMaxPixels) throw std::bad_alloc();
    return width;
}

// d[i] = BlendPixel(d[i], s[i], m[i]) for i < n. The rounded division of
// BlendPixel is exact for the levels 0 and 255 too, so four pixels at a time
// take one formula with no branch; and up to `room` pixels may be blended
// (room >= n), rounding a short span up to whole groups of four: the caller
// makes sure that the pixels in room past the span are opaque or clear,
// which the formula writes just as the draw does.
inline void BlendSpan(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, int room) {
    int i = 0;
#if KL_HAVE_SSE2
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i rgb = _mm_set1_epi32(0xFFFFFF);
    // One pixel's four channels in 16-bit lanes: x = s * (255 - m) + d * m + 128,
    // then (x + (x >> 8)) >> 8.
    auto blend = [&](__m128i sv, __m128i dv, __m128i mv) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(sv, _mm_sub_epi16(full, mv)), _mm_mullo_epi16(dv, mv));
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i < n && i + 4 <= room; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        int32_t m4;
        std::memcpy(&m4, m + i, 4);
        __m128i mv = _mm_unpacklo_epi8(_mm_cvtsi32_si128(m4), zero);  // m0..m3 in 16 bits
        mv = _mm_unpacklo_epi16(mv, mv);                                // m0 m0 m1 m1 ...
        const __m128i lo = blend(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(mv, mv));
        const __m128i hi = blend(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(mv, mv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
#endif
    for (; i < n; ++i) d[i] = BlendPixel(d[i], s[i], m[i]);
}

}  // namespace

// Clips the rectangle r to [0, w) x [0, h), giving its corners.
static bool clip(int w, int h, const Rect& r, int& x0, int& y0, int& x1, int& y1) {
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
    if (x0 >= x1 || y0 >= y1) return {int(x0), int(y0), 0, 0};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

Picture::Picture(int width, int height) : w_(checkedSize(width, height)), h_(std::max(height, 0)) {
    const size_t n = size_t(w_) * size_t(h_);
    px_ = PixelPool::take(n);
    px_.assign(n, 0xFFFFFFu);
}

Picture::Picture(int width, int height, Unwritten) : w_(checkedSize(width, height)), h_(std::max(height, 0)) {
    const size_t n = size_t(w_) * size_t(h_);
    px_ = PixelPool::take(n);
    px_.resize(n);  // only what the store did not hold yet is written (zeros)
}

Picture::~Picture() { PixelPool::give(std::move(px_)); }

Color Picture::color(int x, int y) const { return fromRgb(pixel(x, y)); }

uint64_t Picture::stamp() const {
    static std::atomic<uint64_t> last{0};
    if (stamp_ == 0) stamp_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return stamp_;
}

const MaskRuns* Picture::maskRuns() const {
    if (runsTried_) return runs_.get();
    runsTried_ = true;
    if (mask_.empty()) return nullptr;
    // A run costs more than a pixel: a mask of more runs than a quarter of
    // its pixels (noise) is drawn pixel by pixel instead.
    const size_t budget = mask_.size() / 4 + size_t(h_);
    auto r = std::make_shared<MaskRuns>();
    r->rowFirst.reserve(size_t(h_) + 1);
    for (int y = 0; y < h_; ++y) {
        r->rowFirst.push_back(uint32_t(r->runs.size()));
        const uint8_t* m = &mask_[size_t(y) * w_];
        for (int i = 0; i < w_;) {
            int j = i + 1;
            if (m[i] == 255) {
                while (j < w_ && m[j] == 255) ++j;
            } else {
                const bool opaque = m[i] == 0;
                while (j < w_ && (m[j] == 0) == opaque && m[j] != 255) ++j;
                if (r->runs.size() >= budget) return nullptr;
                int room = j;
                if (!opaque)
                    while (room < w_ && room < j + 3 && (m[room] == 0 || m[room] == 255)) ++room;
                r->runs.push_back({i, opaque ? j - i : i - j, room});
            }
            i = j;
        }
    }
    r->rowFirst.push_back(uint32_t(r->runs.size()));
    runs_ = std::move(r);
    return runs_.get();
}

std::vector<uint8_t>& Picture::mask() {
    maskChanged();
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
        out.px_[i] = (g << 16) | (g << 8) | g;
    }
    return out;
}

void Picture::resize(int width, int height, Color fillColor) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_) return;
    checkedSize(width, height);
    const uint32_t v = toRgb(fillColor);
    const size_t n = size_t(width) * height;
    if (width == w_ && n >= px_.capacity() / 2) {
        // The same rows, fewer or more of them: they stay where they are
        // (unless that would keep most of a much larger allocation).
        px_.resize(n, v);
    } else {
        std::vector<uint32_t> next(n, v);
        const int cw = std::min(w_, width), ch = std::min(h_, height);
        for (int y = 0; y < ch; ++y)
            std::memcpy(&next[size_t(y) * width], &px_[size_t(y) * w_], size_t(cw) * sizeof(uint32_t));
        px_ = std::move(next);
    }
    w_ = width;
    h_ = height;
    std::vector<uint8_t>().swap(mask_);  // a resized picture has no mask
    maskChanged();
}

void Picture::fill(const Rect& r, Color c) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, r, x0, y0, x1, y1)) return;
    stamp_ = 0;
    const uint32_t v = toRgb(c);
    const size_t n = size_t(x1 - x0);
    uint32_t* row = &px_[size_t(y0) * w_ + size_t(x0)];
    if (n <= 4) {
        // A frame's side or a narrow bar: a few pixels a row, with no set-up per row.
        for (int y = y0; y < y1; ++y, row += w_)
            for (size_t i = 0; i < n; ++i) row[i] = v;
        return;
    }
    for (int y = y0; y < y1; ++y, row += w_) std::fill_n(row, n, v);
}

void Picture::draw(const Picture& src, int x, int y, const Rect& limit) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, Intersect({x, y, src.w_, src.h_}, limit), x0, y0, x1, y1)) return;
    stamp_ = 0;
    if (src.hasMask()) return drawRows(src, x, y, x0, y0, x1, y1);
    const size_t n = size_t(x1 - x0) * sizeof(uint32_t);
    for (int dy = y0; dy < y1; ++dy)
        std::memcpy(&px_[size_t(dy) * w_ + x0], &src.px_[size_t(dy - y) * src.w_ + size_t(x0 - x)], n);
}

// The masked draw of the rectangle (x0, y0)-(x1, y1) of this picture, src at
// (x, y): by the mask's runs, copying opaque spans, skipping clear ones and
// blending only the pixels between.
void Picture::drawRows(const Picture& src, int x, int y, int x0, int y0, int x1, int y1) {
    const int sx0 = x0 - x, sx1 = x1 - x;  // the columns of src drawn
    const MaskRuns* runs = src.maskRuns();
    const bool whole = sx0 == 0 && sx1 == src.w_;
    for (int dy = y0; dy < y1; ++dy) {
        const size_t so = size_t(dy - y) * src.w_;
        const uint32_t* s = &src.px_[so];
        const uint8_t* m = &src.mask_[so];
        uint32_t* d = &px_[size_t(dy) * w_] + (x0 - sx0);  // d[i] lies under s[i]
        if (!runs) {
            BlendSpan(d + sx0, s + sx0, m + sx0, sx1 - sx0, sx1 - sx0);
            continue;
        }
        const MaskRuns::Run* r = runs->runs.data() + runs->rowFirst[size_t(dy - y)];
        const MaskRuns::Run* end = runs->runs.data() + runs->rowFirst[size_t(dy - y) + 1];
        if (whole) {
            // The whole row is drawn: the runs as they are.
            for (; r != end; ++r) {
                if (r->length > 0) std::memcpy(d + r->start, s + r->start, size_t(r->length) * sizeof(uint32_t));
                else BlendSpan(d + r->start, s + r->start, m + r->start, -r->length, r->room - r->start);
            }
            continue;
        }
        for (; r != end && r->start < sx1; ++r) {
            const int len = r->length < 0 ? -r->length : r->length;
            const int a = std::max(r->start, sx0), b = std::min(r->start + len, sx1);
            if (a >= b) continue;
            if (r->length > 0) std::memcpy(d + a, s + a, size_t(b - a) * sizeof(uint32_t));
            else BlendSpan(d + a, s + a, m + a, b - a, std::min(r->room, sx1) - a);
        }
    }
}

void Picture::drawScaled(const Picture& src, int x, int y, int w, int h) {
    if (w == src.w_ && h == src.h_) return draw(src, x, y);
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0, y0, x1, y1;
    if (!clip(w_, h_, {x, y, w, h}, x0, y0, x1, y1)) return;
    stamp_ = 0;
    const bool masked = src.hasMask();
    for (int dy = y0; dy < y1; ++dy) {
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
    const int w = std::min(w_, src.w_), h = std::min(h_, src.h_);
    stamp_ = 0;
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

// The rectangle of this picture that copying the rectangle r of src to
// (x, y) writes, and the offset from it to src; false when nothing is written.
bool Picture::copyTarget(const Picture& src, const Rect& r, int x, int y, Rect& to, int& ox, int& oy) const {
    // Clip the source rectangle to src, then the destination to this.
    const Rect from = Intersect(r, src.bounds());
    if (from.width <= 0 || from.height <= 0) return false;
    const int64_t dx = int64_t(from.left) - r.left + x, dy = int64_t(from.top) - r.top + y;
    if (dx >= w_ || dy >= h_ || dx + from.width <= 0 || dy + from.height <= 0) return false;
    to = Intersect({int(dx), int(dy), from.width, from.height}, bounds());
    ox = int(dx) - from.left;  // destination minus source
    oy = int(dy) - from.top;
    return to.width > 0 && to.height > 0;
}

void Picture::copyRect(const Picture& src, const Rect& r, int x, int y) {
    Rect to;
    int ox, oy;
    if (!copyTarget(src, r, x, y, to, ox, oy)) return;
    stamp_ = 0;
    for (int row = to.top; row < to.top + to.height; ++row) {
        const uint32_t* s = &src.px_[size_t(row - oy) * src.w_ + (to.left - ox)];
        std::memcpy(&px_[size_t(row) * w_ + to.left], s, size_t(to.width) * sizeof(uint32_t));
    }
}

Rect Picture::copyRectChanges(const Picture& src, const Rect& r, int x, int y) {
    Rect to;
    int ox, oy;
    if (!copyTarget(src, r, x, y, to, ox, oy)) return {0, 0, 0, 0};
    return copyChangedRows(src, to, ox, oy, nullptr, 0, 0);
}

Rect Picture::copyRectChanges(const Picture& src, const Rect& r, int x, int y, Picture& twin, int tx, int ty) {
    Rect to;
    int ox, oy;
    if (!copyTarget(src, r, x, y, to, ox, oy)) return {0, 0, 0, 0};
    const int64_t l = int64_t(to.left) + tx, t = int64_t(to.top) + ty;
    if (&twin == this || &twin == &src || l < 0 || t < 0 || l + to.width > twin.w_ || t + to.height > twin.h_) {
        const Rect got = copyChangedRows(src, to, ox, oy, nullptr, 0, 0);
        if (got.width > 0) twin.copyRect(*this, got, got.left + tx, got.top + ty);
        return got;
    }
    return copyChangedRows(src, to, ox, oy, &twin, l - to.left, t - to.top);
}

// Each row of `to` that differs from src's is copied from its first to its
// last differing pixel (also into twin, moved by tx, ty, when given).
Rect Picture::copyChangedRows(const Picture& src, const Rect& to, int ox, int oy, Picture* twin, int64_t tx,
                              int64_t ty) {
    int x0 = to.left + to.width, x1 = to.left, y0 = to.top + to.height, y1 = to.top;
    for (int row = to.top; row < to.top + to.height; ++row) {
        const uint32_t* s = &src.px_[size_t(row - oy) * src.w_ + (to.left - ox)];
        uint32_t* d = &px_[size_t(row) * w_ + to.left];
        if (std::memcmp(d, s, size_t(to.width) * sizeof(uint32_t)) == 0) continue;
        int a = 0, b = to.width;
        while (d[a] == s[a]) ++a;
        while (d[b - 1] == s[b - 1]) --b;
        const size_t n = size_t(b - a) * sizeof(uint32_t);
        std::memcpy(d + a, s + a, n);
        if (twin) std::memcpy(&twin->px_[size_t(row + ty) * twin->w_ + size_t(to.left + tx + a)], s + a, n);
        x0 = std::min(x0, to.left + a);
        x1 = std::max(x1, to.left + b);
        y0 = std::min(y0, row);
        y1 = row + 1;
    }
    if (y1 <= y0) return {0, 0, 0, 0};
    stamp_ = 0;
    if (twin) twin->stamp_ = 0;
    return {x0, y0, x1 - x0, y1 - y0};
}

void Picture::drawIntoMask(const Picture& src, int x, int y) { drawIntoMaskScaled(src, x, y, src.w_, src.h_); }

void Picture::drawIntoMaskScaled(const Picture& src, int x, int y, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return;
    int x0, y0, x1, y1;
    if (!clip(w_, h_, {x, y, w, h}, x0, y0, x1, y1)) return;
    auto& m = mask();
    for (int dy = y0; dy < y1; ++dy) {
        int sy = int((int64_t(dy - y) * src.h_) / h);
        for (int dx = x0; dx < x1; ++dx) {
            int sx = int((int64_t(dx - x) * src.w_) / w);
            m[size_t(dy) * w_ + dx] = uint8_t(src.px_[size_t(sy) * src.w_ + sx] >> 16);
        }
    }
}

void Picture::invertInside(const Rect& r, const Rect& limit) {
    int x0, y0, x1, y1;
    if (!clip(w_, h_, Intersect({r.left + 1, r.top + 1, r.width - 1, r.height - 1}, limit), x0, y0, x1, y1)) return;
    stamp_ = 0;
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
