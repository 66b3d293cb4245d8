// The raster side of the picture: coordinates, clip, inks and transfer modes.
#include "formats/pict/PictCanvas.h"

#include <algorithm>

namespace kl::pict {

namespace {

// Runs f on red, green and blue apart and clamps each result to 0..255, so no channel carries into
// its neighbour and the top byte stays 0. The third argument of f is the same channel of op: the
// weight for Blend, the limit for AddPin and SubPin, ignored by the other modes.
uint32_t channelwise(uint32_t a, uint32_t b, int (*f)(int, int, int), uint32_t op) {
    uint32_t out = 0;
    for (int s = 16; s >= 0; s -= 8)
        out |= uint32_t(std::clamp(f(int(a >> s & 255), int(b >> s & 255), int(op >> s & 255)), 0, 255)) << s;
    return out;
}

// The colour a transfer mode leaves when it puts src (the ink's colour, and
// `bit` whether the ink is "on" there: a one-bit pattern's or image's
// foreground) onto dst.
uint32_t transfer(int mode, uint32_t dst, uint32_t src, bool bit, uint32_t fg, uint32_t bk, uint32_t op,
                  uint32_t hilite) {
    mode &= ~64;  // ditherCopy adds nothing we show
    // Modes 0 to 15 share one table: the low two bits choose copy, or, xor or bic, and bit 2
    // inverts the ink first. Bit 3 parts the Pat modes from the Src ones and changes nothing here,
    // so PatOr (9) acts as SrcOr (1).
    if (mode < 16) {
        // Inverting also replaces the pixel's own colour by fg or bk, so a coloured image copied
        // with NotSrcCopy comes out in those two colours: a white pixel is off, turns on and
        // leaves fg.
        if (mode & 4) bit = !bit, src = bit ? fg : bk;
        switch (mode & 3) {
        case 0: return src;
        case 1: return bit ? src : dst;
        case 2: return bit ? (~dst & 0xFFFFFF) : dst;
        default: return bit ? bk : dst;
        }
    }
    switch (mode) {
    // Weight 255 gives s and 0 gives d; adding 127 rounds the quotient to the nearest. With s =
    // 200, d = 100, w = 128 it is (25600 + 12700 + 127) / 255 = 150.
    case Blend: return channelwise(src, dst, [](int s, int d, int w) { return (s * w + d * (255 - w) + 127) / 255; }, op);
    case AddPin: return channelwise(src, dst, [](int s, int d, int p) { return std::min(s + d, p); }, op);
    // Wraps inside the channel, 200 + 100 leaving 44, where AddPin stops at the limit in op.
    // SubOver wraps the same way: 10 - 20 leaves 246.
    case AddOver: return channelwise(src, dst, [](int s, int d, int) { return (s + d) & 255; }, op);
    case SubPin: return channelwise(src, dst, [](int s, int d, int p) { return std::max(d - s, p); }, op);
    case Transparent: return src == bk ? dst : src;
    case AddMax: return channelwise(src, dst, [](int s, int d, int) { return std::max(s, d); }, op);
    case SubOver: return channelwise(src, dst, [](int s, int d, int) { return (d - s) & 255; }, op);
    case AdMin: return channelwise(src, dst, [](int s, int d, int) { return std::min(s, d); }, op);
    case Hilite:
        if (!bit) return dst;
        // Swaps the two colours and keeps the others, so highlighting the same area a second time
        // restores it.
        return dst == bk ? hilite : dst == hilite ? bk : dst;
    default: return src;
    }
}

// C++ division rounds towards zero, this rounds down: -7 / 2 is -3 with a remainder and unlike
// signs, so the result is -4.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

// The work budget grows with the frame: 100x100 pixels get 64 * 10,000 + 16,777,216 units. pic_
// must stay declared before unwritten_ and unwrittenRows_, since members are built in that order
// and these two take their size from it.
Canvas::Canvas(const QdRect& frame)
    : pic_(frame.width(), frame.height(), Picture::Unwritten{}), space_(frame),
      budget_(64 * int64_t(frame.width()) * frame.height() + (int64_t(1) << 24)),
      unwritten_(size_t(pic_.height()), 1), unwrittenRows_(pic_.height()) {}

// Needs 0 <= from <= to <= width. Only the first call for a row fills anything, so later calls
// keep what was drawn; a column of [from, to) that the first caller leaves out would show old
// store contents.
uint32_t* Canvas::rowToCover(int y, int from, int to) {
    uint32_t* row = &pic_.pixels()[size_t(y) * size_t(pic_.width())];
    if (unwritten_[size_t(y)]) {
        unwritten_[size_t(y)] = 0;
        --unwrittenRows_;
        std::fill(row, row + from, 0xFFFFFFu);
        std::fill(row + to, row + pic_.width(), 0xFFFFFFu);
    }
    return row;
}

uint32_t* Canvas::writableRow(int y) { return rowToCover(y, 0, 0); }

// Moves the pixels out, so this must be the last call on the canvas. The loop ends early once the
// count of unwritten rows reaches 0.
Picture Canvas::take() {
    // Also after damaged data or a spent budget: the rows nothing drew on are white.
    for (int y = 0; unwrittenRows_ > 0 && y < pic_.height(); ++y) writableRow(y);
    return std::move(pic_);
}

// An empty space is ignored, which keeps the divisors in mapX, mapY and the scales above 0.
void Canvas::setSpace(const QdRect& s) {
    if (s.width() > 0 && s.height() > 0) space_ = s;
}

// The origin and the left edge come off before scaling. With a picture 100 pixels wide, a space
// from 0 to 200 and an origin of 10, v = 50 lands at (50 - 10) * 100 / 200 = 20.
double Canvas::mapX(double v) const { return (v - st.originX - space_.left) * pic_.width() / space_.width(); }
double Canvas::mapY(double v) const { return (v - st.originY - space_.top) * pic_.height() / space_.height(); }

// Each far edge is clamped to no less than the near one, so an inverted box, or one beside the
// picture, comes out empty and costs nothing.
Coverage Canvas::cover(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    Coverage c;
    c.x0 = int(std::clamp<int64_t>(left, 0, pic_.width()));
    c.y0 = int(std::clamp<int64_t>(top, 0, pic_.height()));
    c.w = int(std::clamp<int64_t>(right, c.x0, pic_.width())) - c.x0;
    c.h = int(std::clamp<int64_t>(bottom, c.y0, pic_.height())) - c.y0;
    if (c.empty()) return Coverage{};
    // Charged before the bytes are allocated: once the budget is spent, shapes get an empty
    // coverage and take no memory.
    spend(int64_t(c.w) * c.h);
    if (exhausted()) return Coverage{};
    c.on.assign(size_t(c.w) * size_t(c.h), 0);
    return c;
}

void Canvas::setClip(std::optional<Coverage> clip) {
    // The usual clip is the frame: then rows are drawn with no test of it.
    if (clip && clip->x0 == 0 && clip->y0 == 0 && clip->w == pic_.width() && clip->h == pic_.height() &&
        std::find(clip->on.begin(), clip->on.end(), 0) == clip->on.end())
        clip.reset();
    // An empty coverage is kept as a clip that lets nothing through; no clip at all lets
    // everything through. The two must not be mixed up.
    clip_ = std::move(clip);
}

void Canvas::setClipRect(const PixRect& r) {
    const int64_t w = pic_.width(), h = pic_.height();
    if (r.left <= 0 && r.top <= 0 && r.right >= w && r.bottom >= h) {
        spend(w * h);  // as making the coverage would
        if (!exhausted()) {
            clip_.reset();
            return;
        }
        // With the budget gone, cover() would have returned an empty coverage too, so both paths
        // leave a clip that blocks all drawing.
        clip_ = Coverage{};
        return;
    }
    Coverage c = cover(r.left, r.top, r.right, r.bottom);
    std::fill(c.on.begin(), c.on.end(), 1);
    setClip(std::move(c));
}

bool Canvas::clipped(int x, int y) const {
    if (!clip_) return false;
    const Coverage& c = *clip_;
    if (x < c.x0 || y < c.y0 || x >= c.x0 + c.w || y >= c.y0 + c.h) return true;
    return !c.at(x, y);
}

// Tiles from the picture's top left pixel and not from the shape's, so neighbouring shapes join
// without a seam. The high bit is the leftmost pixel: x = 10 reads bit 7 - 2 = 5.
bool Canvas::inkBit(const Pattern& pat, int x, int y) const {
    return (pat.bits[size_t(y & 7)] >> (7 - (x & 7))) & 1;
}

uint32_t Canvas::ink(const Pattern& pat, int x, int y) const {
    if (!pat.pixels.empty())
        return pat.pixels[size_t(y % pat.ph) * size_t(pat.pw) + size_t(x % pat.pw)];
    return inkBit(pat, x, y) ? st.fg : st.bk;
}

void Canvas::paint(const Coverage& c, const Pattern& pat, int mode) {
    const bool colour = !pat.pixels.empty();
    for (int y = c.y0; y < c.y0 + c.h; ++y) {
        uint32_t* row = writableRow(y);
        for (int x = c.x0; x < c.x0 + c.w; ++x) {
            // Here a coverage byte means just covered or not; blend() reads the same byte as an
            // amount.
            if (!c.at(x, y) || clipped(x, y)) continue;
            const uint32_t src = ink(pat, x, y);
            // A colour pattern is "on" wherever it is not white.
            const bool bit = colour ? (mode % 8 == 0 || src != 0xFFFFFF) : inkBit(pat, x, y);
            row[x] = transfer(mode, row[x], src, bit, st.fg, st.bk, st.op, st.hilite);
        }
    }
}

void Canvas::invert(const Coverage& c) {
    for (int y = c.y0; y < c.y0 + c.h; ++y) {
        uint32_t* row = writableRow(y);
        for (int x = c.x0; x < c.x0 + c.w; ++x)
            if (c.at(x, y) && !clipped(x, y)) row[x] = ~row[x] & 0xFFFFFFu;
    }
}

// Ones from a shape's coverage would be almost clear here, since full opacity is 255.
void Canvas::blend(const Coverage& c, uint32_t colour) {
    for (int y = c.y0; y < c.y0 + c.h; ++y) {
        uint32_t* row = writableRow(y);
        for (int x = c.x0; x < c.x0 + c.w; ++x)
            if (c.at(x, y) && !clipped(x, y)) row[x] = BlendPixel(row[x], colour, 255u - c.at(x, y)) & 0xFFFFFFu;
    }
}

// Pairs the image's rows, which arrive in order, with picture rows in one forward pass. A picture
// pixel maps back to an image pixel by rounding down, so enlarging repeats pixels and shrinking
// drops some.
bool Canvas::drawImage(PixelRows& rows, const QdRect& bounds, const QdRect& src, const QdRect& dst, int mode,
                       const Coverage* mask) {
    const int64_t dl = pixX(dst.left), dt = pixY(dst.top);
    const int64_t dw = pixX(dst.right) - dl, dh = pixY(dst.bottom) - dt;
    const int64_t sw = src.width(), sh = src.height();
    // When nothing can show, the ranges below are empty: no division by dw or dh takes place, yet
    // the loop still reads the rows, so the reader ends up past the image.
    const bool visible = dw > 0 && dh > 0 && sw > 0 && sh > 0;
    const int x0 = int(std::clamp<int64_t>(dl, 0, pic_.width()));
    const int x1 = visible ? int(std::clamp<int64_t>(dl + dw, x0, pic_.width())) : x0;
    const int y0 = int(std::clamp<int64_t>(dt, 0, pic_.height()));
    const int y1 = visible ? int(std::clamp<int64_t>(dt + dh, y0, pic_.height())) : y0;

    // Image column for each picture column of [x0, x1), or -1 outside the
    // image; and the image row of a picture row. (Neither needs a division
    // when the image is drawn in its own size.)
    std::vector<int> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        const int64_t a = x - dl;
        // Multiplies before dividing: 2 source columns over 4 pixels give 0, 0, 1, 1. The source
        // rectangle is in the coordinates of bounds, so bounds.left comes off to get a column
        // index.
        const int64_t c = src.left + (dw == sw ? a : floorDiv(a * sw, dw)) - bounds.left;
        cols[size_t(x - x0)] = (c >= 0 && c < rows.width()) ? int(c) : -1;
    }
    // Does not decrease as y grows, which the single pass over the rows below depends on.
    auto rowOf = [&](int y) {
        const int64_t a = int64_t(y) - dt;
        return src.top + (dh == sh ? a : floorDiv(a * sh, dh)) - bounds.top;
    };
    auto masked = [&](int x, int y) {
        if (clipped(x, y)) return true;
        if (!mask) return false;
        if (x < mask->x0 || y < mask->y0 || x >= mask->x0 + mask->w || y >= mask->y0 + mask->h) return true;
        return !mask->at(x, y);
    };
    const int m = mode & ~64;
    // An image copied pixel for pixel with no mask region (the common stored
    // picture) is written a row at a time wherever the clip lets all of it through.
    const bool oneToOne = m == SrcCopy && !mask && dw == sw && dh == sh;
    int cx0 = x0, cx1 = x0;  // the columns of [x0, x1) that lie in the image
    if (oneToOne) {
        while (cx0 < x1 && cols[size_t(cx0 - x0)] < 0) ++cx0;
        cx1 = cx0;
        while (cx1 < x1 && cols[size_t(cx1 - x0)] >= 0) ++cx1;
    }
    // Whether the clip passes every column of [cx0, cx1) in this row. If not, the row takes the
    // pixel by pixel path, which tests the clip at each pixel.
    auto rowOpen = [&](int y) {
        if (cx0 >= cx1) return false;
        if (!clip_) return true;
        const Coverage& c = *clip_;
        if (y < c.y0 || y >= c.y0 + c.h || cx0 < c.x0 || cx1 > c.x0 + c.w) return false;
        const uint8_t* on = &c.on[size_t(y - c.y0) * size_t(c.w) + size_t(cx0 - c.x0)];
        return std::find(on, on + (cx1 - cx0), 0) == on + (cx1 - cx0);
    };

    int y = y0;
    for (int ri = 0; ri < rows.height(); ++ri) {
        while (y < y1 && rowOf(y) < ri) ++y;
        const bool wanted = y < y1 && rowOf(y) == ri && !exhausted();
        // Called for unwanted rows too, and after the budget is spent, because the next opcode
        // starts after the last row. On failure the rows already drawn stay.
        if (!rows.next(wanted)) return false;
        // One image row may fill several picture rows: 2 rows stretched over 4 give 0, 0, 1, 1, so
        // row 0 is drawn at the first two.
        for (; wanted && y < y1 && rowOf(y) == ri; ++y) {
            if (oneToOne && rowOpen(y)) {
                // Columns outside the image are left as they are, as below.
                uint32_t* out = rowToCover(y, cx0, cx1);
                rows.pixels(cols[size_t(cx0 - x0)], cx1 - cx0, out + cx0);
                spend(x1 - x0);
                continue;
            }
            uint32_t* out = writableRow(y);
            for (int x = x0; x < x1; ++x) {
                const int c = cols[size_t(x - x0)];
                if (c < 0 || masked(x, y)) continue;
                const uint32_t p = rows.pixel(c);
                if (m == SrcCopy) {
                    out[x] = p;
                } else {
                    // An image's "on" pixels are those that are not white.
                    out[x] = transfer(m, out[x], p, p != 0xFFFFFF, st.fg, st.bk, st.op, st.hilite);
                }
            }
            spend(x1 - x0);
        }
    }
    return true;
}

void Canvas::drawPicture(const Picture& img, const PixRect& dst, const Coverage* mask) {
    const int64_t dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    if (dw <= 0 || dh <= 0 || img.empty()) return;
    const int x0 = int(std::clamp<int64_t>(dst.left, 0, pic_.width()));
    const int x1 = int(std::clamp<int64_t>(dst.right, x0, pic_.width()));
    const int y0 = int(std::clamp<int64_t>(dst.top, 0, pic_.height()));
    const int y1 = int(std::clamp<int64_t>(dst.bottom, y0, pic_.height()));
    // Charged once for the visible part; running out here does not stop this image, only later
    // work that tests the budget.
    spend(int64_t(x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y) {
        const int sy = int(floorDiv((y - dst.top) * img.height(), dh));
        uint32_t* row = writableRow(y);
        for (int x = x0; x < x1; ++x) {
            if (clipped(x, y)) continue;
            if (mask && (x < mask->x0 || y < mask->y0 || x >= mask->x0 + mask->w || y >= mask->y0 + mask->h ||
                         !mask->at(x, y)))
                continue;
            const int sx = int(floorDiv((x - dst.left) * img.width(), dw));
            const uint32_t p = img.pixel(sx, sy);
            const unsigned a = img.maskAt(sx, sy);
            // The image's mask value goes in where blend() passes 255 minus the opacity, so 0
            // stands for opaque.
            row[x] = BlendPixel(row[x], p, a) & 0xFFFFFFu;
        }
    }
}

}  // namespace kl::pict
