// Decoding QuickDraw pictures: the pixel images of the picture are drawn
// onto a white picture of the frame's size; the opcodes that draw lines,
// shapes and text are read past.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/pict/Pict.h"
#include "formats/pict/PictFormat.h"

namespace kl {

using namespace pict;

namespace {

// How many frame pixels the data can justify: a picture of any plain size,
// or one as large as the best packing could make of the data.
int64_t pixelBudget(size_t dataSize) {
    return std::min<int64_t>(int64_t(1) << 26, (int64_t(1) << 20) + int64_t(dataSize) * 1024);
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The picture being drawn and how the coordinates of the opcodes map onto it.
class Canvas {
public:
    Canvas(const QdRect& frame)
        : pic_(frame.width(), frame.height()), space_(frame),
          drawBudget_(4 * int64_t(frame.width()) * frame.height() + (int64_t(1) << 20)) {}

    // An extended header gives the coordinate space of the opcodes.
    void setSpace(const QdRect& s) {
        if (s.width() > 0 && s.height() > 0) space_ = s;
    }
    Picture take() { return std::move(pic_); }
    bool exhausted() const { return drawBudget_ <= 0; }

    // Reads the rows of a pixel image and draws srcRect of it (in the image's
    // bounds) stretched onto dstRect. False when the data ran out.
    bool drawImage(PixelRows& rows, const QdRect& bounds, const QdRect& src, const QdRect& dst);

private:
    int64_t mapX(int v) const { return floorDiv(int64_t(v - space_.left) * pic_.width(), space_.width()); }
    int64_t mapY(int v) const { return floorDiv(int64_t(v - space_.top) * pic_.height(), space_.height()); }

    Picture pic_;
    QdRect space_;
    int64_t drawBudget_;  // pixels left to draw: bounds the work of crafted pictures
};

bool Canvas::drawImage(PixelRows& rows, const QdRect& bounds, const QdRect& src, const QdRect& dst) {
    const int64_t dl = mapX(dst.left), dt = mapY(dst.top);
    const int64_t dw = mapX(dst.right) - dl, dh = mapY(dst.bottom) - dt;
    const int64_t sw = src.width(), sh = src.height();
    const bool visible = dw > 0 && dh > 0 && sw > 0 && sh > 0;
    const int x0 = int(std::clamp<int64_t>(dl, 0, pic_.width()));
    const int x1 = visible ? int(std::clamp<int64_t>(dl + dw, x0, pic_.width())) : x0;
    const int y0 = int(std::clamp<int64_t>(dt, 0, pic_.height()));
    const int y1 = visible ? int(std::clamp<int64_t>(dt + dh, y0, pic_.height())) : y0;

    // Image column for each picture column of [x0, x1), or -1 outside the image.
    std::vector<int> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        int64_t c = src.left + floorDiv((x - dl) * sw, dw) - bounds.left;
        cols[size_t(x - x0)] = (c >= 0 && c < rows.width()) ? int(c) : -1;
    }
    auto rowOf = [&](int y) { return src.top + floorDiv(int64_t(y - dt) * sh, dh) - bounds.top; };

    int y = y0;
    for (int ri = 0; ri < rows.height(); ++ri) {
        while (y < y1 && rowOf(y) < ri) ++y;
        const bool wanted = y < y1 && rowOf(y) == ri && !exhausted();
        if (!rows.next(wanted)) return false;
        for (; wanted && y < y1 && rowOf(y) == ri; ++y) {
            uint32_t* out = &pic_.pixels()[size_t(y) * size_t(pic_.width())];
            for (int x = x0; x < x1; ++x)
                if (int c = cols[size_t(x - x0)]; c >= 0) out[x] = rows.pixel(c);
            drawBudget_ -= x1 - x0;
        }
    }
    return true;
}

// "opcode 0x00A1" (version 2) or "opcode 0xA1" (version 1).
std::string opcodeName(unsigned op, bool v1) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v1 ? "0x%02X" : "0x%04X", op);
    return std::string("opcode ") + buf;
}

enum class Drawn { Unreadable, CutShort, Whole };

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn.
Drawn drawBitsOpcode(ByteReader& r, Canvas& canvas, unsigned op) {
    const bool direct = op == OpDirectBitsRect || op == OpDirectBitsRgn;
    const bool packed = op != OpBitsRect && op != OpBitsRgn;
    const bool region = op == OpBitsRgn || op == OpPackBitsRgn || op == OpDirectBitsRgn;
    if (direct) r.skip(4);  // baseAddr
    PixMapInfo pm;
    if (!ReadPixMap(r, pm)) return Drawn::Unreadable;
    Palette pal = BitMapPalette();
    if (direct) {
        if (!pm.isPixMap || pm.pixelSize < 16) return Drawn::Unreadable;
    } else if (pm.isPixMap) {
        if (pm.pixelSize > 8 || !ReadColorTable(r, pal)) return Drawn::Unreadable;
    }
    const QdRect src = readRect(r), dst = readRect(r);
    r.skip(2);  // transfer mode: every image is copied
    if (region) {
        unsigned n = r.u16();
        if (n < 2) return Drawn::Unreadable;
        r.skip(n - 2);  // the mask region: not applied
    }
    PixelRows rows(r, pm, packed, pal);
    if (!r.ok() || !rows.valid()) return Drawn::Unreadable;
    return canvas.drawImage(rows, pm.bounds, src, dst) ? Drawn::Whole : Drawn::CutShort;
}

// The extended version 2 header gives the coordinates at the picture's own
// resolution; the frame is at 72 dpi.
void readHeader(ByteReader& r, Canvas& canvas) {
    const int version = r.s16();
    if (version != -2) {
        r.skip(22);
        return;
    }
    r.skip(2 + 4 + 4);  // reserved, hRes, vRes
    QdRect src = readRect(r);
    r.skip(4);
    if (r.ok()) canvas.setSpace(src);
}

}  // namespace

Decoded<Picture> DecodePict(std::string_view data) {
    ByteReader r(data, "the picture");
    r.skip(2);  // picture size: only its low 16 bits, so not to be trusted
    const QdRect frame = readRect(r);
    if (!r.ok() || r.remaining() < 2) return Refuse("the picture data is shorter than its header");
    const int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0) return Refuse("the picture frame is empty");
    if (w > kMaxSide || h > kMaxSide)
        return Refuse("the picture frame is " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels; a side may be at most " + std::to_string(kMaxSide));
    if (int64_t(w) * h > pixelBudget(data.size()))
        return Refuse("the picture frame is " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels, more than its " + std::to_string(data.size()) + " bytes can hold");

    const bool v1 = uint8_t(data[10]) == 0x11 && uint8_t(data[11]) == 0x01;
    if (!v1 && data.substr(10, 4) != std::string_view("\x00\x11\x02\xFF", 4))
        return Refuse("the picture has no version opcode");

    Canvas canvas(frame);
    bool drew = false, ended = false;
    std::string stopped = "the picture ends without an end opcode";
    while (!canvas.exhausted()) {
        if (!v1) r.alignEven();
        if (r.remaining() < (v1 ? 1u : 2u)) break;
        const unsigned op = v1 ? r.u8() : r.u16();
        if (op == OpEndPic) {
            ended = true;
            break;
        }
        if (op == OpHeader && !v1) {
            readHeader(r, canvas);
        } else if (op == OpBitsRect || op == OpBitsRgn || op == OpPackBitsRect || op == OpPackBitsRgn ||
                   op == OpDirectBitsRect || op == OpDirectBitsRgn) {
            // An image cut short keeps the rows that arrived; one we cannot
            // read at all ends the picture.
            Drawn d = drawBitsOpcode(r, canvas, op);
            drew = drew || d != Drawn::Unreadable;
            if (d != Drawn::Whole) {
                stopped = opcodeName(op, v1) + (r.ok() ? " holds an image that cannot be read"
                                                       : " runs past the end of the picture");
                break;
            }
        } else if (!SkipOpcodeData(r, op, v1)) {
            stopped = opcodeName(op, v1) + " runs past the end of the picture";
            break;
        }
    }
    if (!drew && !ended) return Refuse(stopped);
    return canvas.take();
}

}  // namespace kl
