// Shared facts of the QuickDraw picture format, for the PICT decoder and
// encoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"

namespace kl::pict {

// The largest picture frame side we accept or write.
constexpr int kMaxSide = 16384;

enum Opcode : unsigned {
    OpNop = 0x0000,
    OpClip = 0x0001,
    OpVersion = 0x0011,
    OpDefHilite = 0x001E,
    OpBitsRect = 0x0090,
    OpBitsRgn = 0x0091,
    OpPackBitsRect = 0x0098,
    OpPackBitsRgn = 0x0099,
    OpDirectBitsRect = 0x009A,
    OpDirectBitsRgn = 0x009B,
    OpShortComment = 0x00A0,
    OpLongComment = 0x00A1,
    OpEndPic = 0x00FF,
    OpHeader = 0x0C00,
};

// A QuickDraw rectangle as stored: top, left, bottom, right.
struct QdRect {
    int top = 0, left = 0, bottom = 0, right = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const QdRect&) const = default;
};

inline QdRect readRect(ByteReader& r) {
    QdRect q;
    q.top = r.s16();
    q.left = r.s16();
    q.bottom = r.s16();
    q.right = r.s16();
    return q;
}

inline void writeRect(ByteWriter& w, const QdRect& q) {
    w.s16(q.top, "a rectangle's top");
    w.s16(q.left, "a rectangle's left");
    w.s16(q.bottom, "a rectangle's bottom");
    w.s16(q.right, "a rectangle's right");
}

// The fields of a BitMap or PixMap record that say how its pixels are stored.
struct PixMapInfo {
    bool isPixMap = false;  // false: a 1-bit BitMap of the first QuickDraw
    int rowBytes = 0;
    QdRect bounds;
    int packType = 0;
    int pixelSize = 1;
    int cmpCount = 1;
};

// 0x00RRGGBB for each pixel value of an indexed image.
using Palette = std::array<uint32_t, 256>;

// Reads rowBytes, the bounds and, when rowBytes says so, the rest of a PixMap
// record (from pmVersion to pmReserved; the baseAddr, where there is one, is
// the caller's). False when the data is cut short or describes no image we
// can read.
bool ReadPixMap(ByteReader& r, PixMapInfo& pm);
// Reads a ColorTable record into pal (entries not given stay black).
bool ReadColorTable(ByteReader& r, Palette& pal);
// The palette of a BitMap: 0 white, 1 black.
Palette BitMapPalette();

// The rows of a pixel image, read one after the other from the picture data.
// `packed` says whether the opcode packs rows at all (BitsRect does not);
// direct pixels follow the PixMap's packType.
class PixelRows {
public:
    PixelRows(ByteReader& r, const PixMapInfo& pm, bool packed, const Palette& pal);
    // False when the image's storage is not one we can read.
    bool valid() const { return valid_; }
    int width() const { return pm_.bounds.width(); }
    int height() const { return pm_.bounds.height(); }
    // Reads the next row, unpacking it only when `unpack` is set. False when
    // the data ran out.
    bool next(bool unpack);
    // 0x00RRGGBB of column col (0 <= col < width()) of the row last unpacked.
    uint32_t pixel(int col) const;
    // pixel(first + i) for i in [0, n), into out: a whole row at a time.
    void pixels(int first, int n, uint32_t* out) const;

private:
    enum class Layout { Indexed, Rgb555, Planar, Rgb24, Xrgb };
    ByteReader& r_;
    PixMapInfo pm_;
    const Palette& pal_;
    Layout layout_ = Layout::Indexed;
    bool packed_ = false;
    size_t rowLen_ = 0;  // bytes of one unpacked row
    size_t unit_ = 1;    // PackBits unit
    std::vector<uint8_t> row_;    // the row last read (rowLen_ bytes and a slack)
    std::vector<uint8_t> spare_;  // where the next row is unpacked
    // The row after the one last read, when it was unpacked with it.
    std::vector<uint8_t> spareAhead_;
    size_t gotAhead_ = 0;  // the bytes of it unpacked
    bool ahead_ = false;
    int rowsRead_ = 0;
    bool valid_ = false;

    // Takes a freshly unpacked row of which got bytes were unpacked.
    void keep(std::vector<uint8_t>& unpacked, size_t got);
};

// Skips the data of an opcode that draws nothing we show (everything but the
// bitmap opcodes and the end). False when its data is not all there.
// `v1` selects the version 1 meaning of the version opcode.
bool SkipOpcodeData(ByteReader& r, unsigned op, bool v1);

}  // namespace kl::pict
