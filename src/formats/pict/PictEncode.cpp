// Encoding pictures as version 2 picture data (extended header, 72 dpi) with
// 32-bit direct pixels, each row's red, green and blue packed apart.
#include <algorithm>
#include <vector>

#include "formats/pict/PackBits.h"
#include "formats/pict/Pict.h"
#include "formats/pict/PictFormat.h"

namespace kl {

using namespace pict;

namespace {

constexpr uint32_t k72Dpi = 72u << 16;
// Columns per DirectBitsRect: rowBytes holds at most 0x3FFF, 4 bytes a pixel.
constexpr int kMaxStripWidth = 0x3FFF / 4;

// One DirectBitsRect of the columns [x0, x0 + sw) of p, drawn where it was.
void writeStrip(ByteWriter& out, const Picture& p, int x0, int sw) {
    const int h = p.height();
    const int rowBytes = sw * 4;
    const QdRect bounds{0, x0, h, x0 + sw};
    out.u16(OpDirectBitsRect);
    out.u32(0xFF);  // baseAddr
    out.u16(0x8000 | rowBytes, "the row byte count");
    writeRect(out, bounds);
    out.u16(0);  // pmVersion
    out.u16(4);  // packType: components packed apart
    out.u32(0);  // packSize
    out.u32(k72Dpi);
    out.u32(k72Dpi);
    out.u16(16);  // pixelType: RGBDirect
    out.u16(32);  // pixelSize
    out.u16(3);   // cmpCount
    out.u16(8);   // cmpSize
    out.u32(0);   // planeBytes
    out.u32(0);   // pmTable
    out.u32(0);   // pmReserved
    writeRect(out, bounds);  // srcRect
    writeRect(out, bounds);  // dstRect
    out.u16(0);              // srcCopy

    std::vector<uint8_t> planes(size_t(sw) * 3);
    for (int y = 0; y < h; ++y) {
        const uint32_t* px = &p.pixels()[size_t(y) * size_t(p.width()) + size_t(x0)];
        if (rowBytes < 8) {  // rows this short are stored as they are
            for (int x = 0; x < sw; ++x) out.u32(px[x] & 0xFFFFFF);
            continue;
        }
        for (int x = 0; x < sw; ++x) {
            planes[size_t(x)] = uint8_t(px[x] >> 16);
            planes[size_t(sw + x)] = uint8_t(px[x] >> 8);
            planes[size_t(2 * sw + x)] = uint8_t(px[x]);
        }
        std::string packed = PackBits(planes.data(), planes.size());
        if (rowBytes > 250) out.u16(packed.size(), "a packed row's length");
        else out.u8(packed.size(), "a packed row's length");
        out.bytes(packed);
    }
    out.alignEven();
}

}  // namespace

std::string EncodePict(const Picture& p) {
    if (p.empty() || p.width() > kMaxSide || p.height() > kMaxSide) return {};
    const QdRect frame{0, 0, p.height(), p.width()};
    ByteWriter out("the picture");
    out.u16(0);  // picture size, set at the end
    writeRect(out, frame);
    out.u16(OpVersion);
    out.u16(0x02FF);
    out.u16(OpHeader);
    out.u16(0xFFFE);  // extended version 2
    out.u16(0);
    out.u32(k72Dpi);
    out.u32(k72Dpi);
    writeRect(out, frame);
    out.u32(0);
    out.u16(OpDefHilite);
    out.u16(OpClip);
    out.u16(10);
    writeRect(out, frame);
    for (int x0 = 0; x0 < p.width(); x0 += kMaxStripWidth)
        writeStrip(out, p, x0, std::min(kMaxStripWidth, p.width() - x0));
    out.u16(OpEndPic);
    out.patch16(0, out.size() & 0xFFFF);  // the size word keeps only the low 16 bits
    return out.take();
}

}  // namespace kl
