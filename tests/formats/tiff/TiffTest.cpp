/*
 * Builds a one-row TIFF in memory and checks that DecodeTiff returns its pixels. RgbRow writes
 * header, directory, bit depths and strip in that order, with their offsets worked out by hand.
 * One test decodes the result whole; the other cuts or overwrites it and expects an error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "formats/tiff/Tiff.h"

namespace kl {
namespace {

void U16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void U32(std::string& s, uint32_t v) { U16(s, uint16_t(v)), U16(s, uint16_t(v >> 16)); }

// An uncompressed little-endian RGB TIFF of one row: red, green, blue.
std::string RgbRow() {
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint16_t kShort = 3, kLong = 4;
    const Entry entries[] = {
        {256, kShort, 1, 3},     // width
        {257, kShort, 1, 1},     // height
        {258, kShort, 3, 134},   // bits per sample: at 134
        {259, kShort, 1, 1},     // no compression
        {262, kShort, 1, 2},     // RGB
        {273, kLong, 1, 140},    // the strip: at 140
        {277, kShort, 1, 3},     // samples per pixel
        {278, kShort, 1, 1},     // rows per strip
        {279, kLong, 1, 9},      // the strip's bytes
        {284, kShort, 1, 1},     // samples interleaved
    };
    std::string s = "II";
    U16(s, 42);
    U32(s, 8);
    U16(s, uint16_t(std::size(entries)));
    for (const Entry& e : entries) {
        U16(s, e.tag), U16(s, e.type), U32(s, e.count);
        // The value field has four bytes: a lone short takes the first two and zeros fill the
        // rest. Three shorts need six, so tag 258 holds an offset.
        if (e.type == kShort && e.count == 1) U16(s, uint16_t(e.value)), U16(s, 0);
        else U32(s, e.value);
    }
    U32(s, 0);  // no next directory
    for (int i = 0; i < 3; ++i) U16(s, 8);
    s += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9);
    return s;
}

TEST(TiffTest, DecodesThePixels) {
    const std::string tiff = RgbRow();
    // Guards the fixed offsets: 8 + 2 + 10 entries of 12 + 4 = 134, then 6 bytes of depths to 140
    // and 9 of pixels. Another entry would move both by 12.
    ASSERT_EQ(tiff.size(), 149u);
    auto p = DecodeTiff(tiff);
    ASSERT_TRUE(p) << p.error().text;
    ASSERT_EQ(p->width(), 3);
    ASSERT_EQ(p->height(), 1);
    EXPECT_EQ(p->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(p->pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(p->pixel(2, 0), 0x0000FFu);
    EXPECT_FALSE(p->hasMask());
}

TEST(TiffTest, DamagedImagesAreRefusedWithAReason) {
    const std::string good = RgbRow();
    // Twenty bytes end inside the first entry; the last case keeps the signature but points the
    // directory far past its 44 bytes.
    const std::string cases[] = {"", "not a TIFF at all", good.substr(0, 20), good.substr(0, 4) + std::string(40, '\xFF')};
    for (const std::string& bytes : cases) {
        auto p = DecodeTiff(bytes);
        ASSERT_FALSE(p) << bytes.size();
        EXPECT_TRUE(p.error().text.starts_with("the TIFF image")) << p.error().text;
    }
}

}  // namespace
}  // namespace kl
