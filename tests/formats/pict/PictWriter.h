// Builds picture data opcode by opcode for the PICT decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/io/ByteWriter.h"
#include "formats/pict/PackBits.h"
#include "formats/pict/PictFormat.h"

namespace kl::test {

using pict::QdRect;
using Row = std::vector<uint8_t>;

// PackBits with 2-byte units, as 16-bit direct pixels are packed.
inline std::string PackWords(const Row& row) {
    std::string out;
    const size_t n = row.size() / 2;
    auto word = [&](size_t i) { return uint16_t(row[2 * i] << 8 | row[2 * i + 1]); };
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && word(i + run) == word(i)) ++run;
        if (run >= 2) {
            out.push_back(char(int8_t(1 - int(run))));
            out.append(reinterpret_cast<const char*>(&row[2 * i]), 2);
            i += run;
            continue;
        }
        size_t start = i, len = 0;
        while (i < n && len < 128 && !(i + 1 < n && word(i) == word(i + 1))) ++i, ++len;
        out.push_back(char(len - 1));
        out.append(reinterpret_cast<const char*>(&row[2 * start]), 2 * len);
    }
    return out;
}

class PictWriter {
public:
    explicit PictWriter(QdRect frame, int version = 2) : v1_(version == 1) {
        w_.u16(0);
        pict::writeRect(w_, frame);
        if (v1_) {
            w_.u8(0x11);
            w_.u8(0x01);
        } else {
            w_.u16(0x0011);
            w_.u16(0x02FF);
        }
    }
    ByteWriter& data() { return w_; }
    void opcode(unsigned op) {
        if (v1_) {
            w_.u8(op);
        } else {
            w_.alignEven();
            w_.u16(op);
        }
    }
    void extendedHeader(QdRect src, uint32_t dpi = 72) {
        opcode(0x0C00);
        w_.u16(0xFFFE);
        w_.u16(0);
        w_.u32(dpi << 16);
        w_.u32(dpi << 16);
        pict::writeRect(w_, src);
        w_.u32(0);
    }
    void bitMap(int rowBytes, QdRect bounds) {
        w_.u16(unsigned(rowBytes));
        pict::writeRect(w_, bounds);
    }
    void pixMap(int rowBytes, QdRect bounds, int packType, int pixelSize, int cmpCount) {
        w_.u16(0x8000 | unsigned(rowBytes));
        pict::writeRect(w_, bounds);
        w_.u16(0);
        w_.u16(unsigned(packType));
        w_.u32(0);
        w_.u32(72u << 16);
        w_.u32(72u << 16);
        w_.u16(pixelSize > 8 ? 16 : 0);
        w_.u16(unsigned(pixelSize));
        w_.u16(unsigned(cmpCount));
        w_.u16(pixelSize > 8 ? 8 : unsigned(pixelSize));
        w_.u32(0);
        w_.u32(0);
        w_.u32(0);
    }
    // Entries with their index as value; colours 0x00RRGGBB.
    void colorTable(const std::vector<uint32_t>& colours, bool device = false) {
        w_.u32(0);
        w_.u16(device ? 0x8000 : 0);
        w_.u16(unsigned(colours.size() - 1));
        for (size_t i = 0; i < colours.size(); ++i) {
            w_.u16(device ? 0 : unsigned(i));
            w_.u16(((colours[i] >> 16) & 0xFF) * 257);
            w_.u16(((colours[i] >> 8) & 0xFF) * 257);
            w_.u16((colours[i] & 0xFF) * 257);
        }
    }
    void rects(QdRect src, QdRect dst, unsigned mode = 0) {
        pict::writeRect(w_, src);
        pict::writeRect(w_, dst);
        w_.u16(mode);
    }
    // Rows as stored: packed ones with their byte count (a word when rowBytes > 250).
    void rows(const std::vector<Row>& rows, int rowBytes, bool packed, int unit = 1) {
        for (const Row& row : rows) {
            if (!packed) {
                w_.bytes(std::string_view(reinterpret_cast<const char*>(row.data()), row.size()));
                continue;
            }
            std::string p = unit == 2 ? PackWords(row) : PackBits(row.data(), row.size());
            if (rowBytes > 250) w_.u16(p.size(), "a packed row's length");
            else w_.u8(p.size(), "a packed row's length");
            w_.bytes(p);
        }
    }
    // An image description of 86 bytes: the codec, its size and depth, the
    // data's size and the colour table id (-1: the standard one).
    static std::string imageDescription(const std::string& codec, int w, int h, int depth, size_t dataSize,
                                        int clutId = -1) {
        ByteWriter q;
        q.u32(86);
        q.bytes(codec);
        q.u32(0), q.u16(0), q.u16(0), q.u16(0), q.u16(0), q.u32(0), q.u32(0), q.u32(0);
        q.u16(unsigned(w)), q.u16(unsigned(h));
        q.u32(72u << 16), q.u32(72u << 16);
        q.u32(uint32_t(dataSize));
        q.u16(1);
        q.bytes(std::string(32, '\0'));
        q.u16(unsigned(depth)), q.u16(uint16_t(int16_t(clutId)));
        return q.take();
    }
    // CompressedQuickTime: an image of the codec, its source rectangle moved
    // by (tx, ty) and scaled by `scale` through the matrix, with an optional
    // mask region record.
    void quickTime(const std::string& codec, int w, int h, int depth, const std::string& image, int tx, int ty,
                   int scale = 1, const std::string& maskRegion = {}) {
        quickTimeDescribed(imageDescription(codec, w, h, depth, image.size()), w, h, image, tx, ty, scale, maskRegion);
    }
    // The same with a description of its own (a movie's sample description).
    void quickTimeDescribed(const std::string& description, int w, int h, const std::string& image, int tx, int ty,
                            int scale = 1, const std::string& maskRegion = {}) {
        ByteWriter q;
        q.u16(0);
        const int32_t matrix[9] = {scale << 16, 0, 0, 0, scale << 16, 0, tx << 16, ty << 16, 1 << 30};
        for (int32_t e : matrix) q.u32(uint32_t(e));
        q.u32(0);                       // matteSize
        pict::writeRect(q, {0, 0, 0, 0});  // matteRect
        q.u16(0);                       // mode
        pict::writeRect(q, {0, 0, h, w});
        q.u32(0);                       // accuracy
        q.u32(uint32_t(maskRegion.size()));
        q.bytes(maskRegion);
        q.bytes(description);
        q.bytes(image);
        opcode(0x8200);
        w_.u32(uint32_t(q.size()));
        w_.bytes(q.take());
    }
    std::string finish() {
        opcode(v1_ ? 0xFF : 0x00FF);
        w_.patch16(0, w_.size() & 0xFFFF);  // the size word keeps only the low 16 bits
        return w_.take();
    }

private:
    bool v1_;
    ByteWriter w_;
};

}  // namespace kl::test
