/*
 * Checks EncodePng and DecodePng against each other on generated pictures, and DecodePng alone on
 * files put together chunk by chunk. Chunk frames a body and checksums it through Crc32;
 * HeaderOnly and GreyWith join such chunks into a file, GreyWith also by splicing one into
 * EncodePng's output. Because the checksums match, those files are judged by their contents.
 * Damage is made separately, by altering or cutting an encoded picture.
 */
#include <gtest/gtest.h>

#include "formats/io/ByteWriter.h"
#include "formats/png/Png.h"

namespace kl {
namespace {

// Red weighs x and y differently, so swapped axes or a shifted row change the picture: (2, 3)
// gives red 107, green 6, blue 15.
Picture Sample(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, uint32_t(x * 37 + y * 11) << 16 | uint32_t(x * y) << 8 | uint32_t(y * 5));
    return p;
}

TEST(PngTest, RoundTripKeepsPixels) {
    const Picture p = Sample(13, 7);
    auto back = DecodePng(EncodePng(p));
    ASSERT_TRUE(back) << back.error().text;
    EXPECT_FALSE(back->hasMask());  // no alpha, no mask
    EXPECT_EQ(*back, p);
}

TEST(PngTest, TheMaskTravelsAsAlpha) {
    Picture p = Sample(5, 4);
    // With one entry per pixel the twenty values run 0, 13 and so on to 247 without wrapping, so
    // no two are alike.
    for (size_t i = 0; i < p.mask().size(); ++i) p.mask()[i] = uint8_t(i * 13);
    const std::string png = EncodePng(p);
    // Byte 25 comes after the 8-byte signature, the length, type, width and height of 4 bytes
    // each, and the bit depth.
    EXPECT_EQ(uint8_t(png[25]), 6);  // colour type: RGB with alpha
    auto back = DecodePng(png);
    ASSERT_TRUE(back) << back.error().text;
    ASSERT_TRUE(back->hasMask());
    EXPECT_EQ(back->maskData(), p.maskData());  // mask = 255 - alpha both ways
    EXPECT_EQ(back->pixels(), p.pixels());
}

TEST(PngTest, NothingToWriteGivesNoBytes) {
    EXPECT_EQ(EncodePng(Picture()), "");
    EXPECT_EQ(EncodePng(Picture(png::kMaxSide + 1, 1)), "");
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// The length counts the body alone, while the CRC covers type and body but not the length.
void Chunk(ByteWriter& out, std::string_view type, std::string_view body) {
    const std::string typed = std::string(type) + std::string(body);
    out.u32(body.size());
    out.bytes(typed);
    out.u32(Crc32(typed));
}

// A PNG header that claims a size, and an empty IDAT: enough to be read up
// to the size check, never further.
std::string HeaderOnly(uint32_t w, uint32_t h) {
    ByteWriter ihdr;
    ihdr.u32(w);
    ihdr.u32(h);
    // The count 5 is needed because the literal holds zero bytes, which would otherwise end it
    // early.
    ihdr.bytes(std::string("\x08\x02\x00\x00\x00", 5));
    ByteWriter out;
    out.bytes("\x89PNG\r\n\x1A\n");
    Chunk(out, "IHDR", ihdr.str());
    Chunk(out, "IDAT", "");
    Chunk(out, "IEND", "");
    return out.take();
}

// A 4 x 2 PNG of grey 128, RGB or with a palette, with a colour-space
// chunk after its header (libpng converts a palette's colours by it).
std::string GreyWith(bool palette, std::string_view type, std::string_view body) {
    if (!palette) {
        Picture p(4, 2);
        p.fillAll({128, 128, 128});
        const std::string png = EncodePng(p);
        ByteWriter out;
        // 33 = 8 for the signature + 4 length + 4 type + 13 body + 4 CRC.
        out.bytes(png.substr(0, 33));  // the signature and IHDR
        Chunk(out, type, body);
        out.bytes(png.substr(33));
        return out.take();
    }
    ByteWriter out, ihdr, idat;
    out.bytes("\x89PNG\r\n\x1A\n");
    ihdr.u32(4), ihdr.u32(2), ihdr.u8(8), ihdr.u8(3), ihdr.u8(0), ihdr.u8(0), ihdr.u8(0);
    Chunk(out, "IHDR", ihdr.take());
    // PNG wants gAMA and sRGB ahead of PLTE and IDAT, so the order of these calls matters.
    Chunk(out, type, body);
    Chunk(out, "PLTE", "\x80\x80\x80");
    // zlib: one stored block of two rows (filter 0, four pixels of index 0).
    const std::string rows(10, '\0');
    // The stored block gives its length low byte first, 10 and 0, then the complement 0xFFF5 in
    // the same order.
    idat.u8(0x78), idat.u8(0x01), idat.u8(0x01), idat.u8(10), idat.u8(0), idat.u8(0xF5), idat.u8(0xFF);
    idat.bytes(rows);
    idat.u32(uint32_t(10) << 16 | 1);  // Adler-32 of ten zero bytes
    Chunk(out, "IDAT", idat.take());
    Chunk(out, "IEND", "");
    return out.take();
}

TEST(PngTest, StoredValuesAreKeptWhateverTheColourSpaceChunksSay) {
    const struct {
        const char* what;
        std::string png;
    } cases[] = {
        {"palette, gAMA 1/1.8", GreyWith(true, "gAMA", std::string("\x00\x00\xD9\x03", 4))},  // 55555
        {"palette, gAMA 1.0", GreyWith(true, "gAMA", std::string("\x00\x01\x86\xA0", 4))},
        {"RGB, gAMA 1/1.8", GreyWith(false, "gAMA", std::string("\x00\x00\xD9\x03", 4))},
        {"RGB, sRGB", GreyWith(false, "sRGB", std::string("\x00", 1))},
    };
    for (const auto& c : cases) {
        auto pic = DecodePng(c.png);
        ASSERT_TRUE(pic) << c.what << ": " << pic.error().text;
        EXPECT_EQ(pic->pixel(1, 1), 0x808080u) << c.what;
    }
}

TEST(PngTest, DamagedOrHostileFilesAreRefusedWithAMessage) {
    const std::string good = EncodePng(Sample(8, 8));
    std::string badCrc = good;
    badCrc[29] ^= 0x55;  // inside the IHDR CRC
    std::string badData = good;
    // 41 skips the first 33 bytes and the next chunk's length and type; the last 12 bytes, IEND,
    // stay whole.
    for (size_t i = 41; i < badData.size() - 12; ++i) badData[i] = char(0xA5);  // the compressed pixels
    const struct {
        const char* name;
        std::string data, start;
    } cases[] = {
        {"empty", "", "not a PNG file that can be read: "},
        {"not a PNG", "GIF89a and so on", "not a PNG file that can be read: "},
        {"cut after the signature", good.substr(0, 8), "not a PNG file that can be read: "},
        {"header CRC wrong", badCrc, "not a PNG file that can be read: "},
        {"cut in the pixels", good.substr(0, good.size() - 20), ""},
        {"pixels garbled", badData, ""},
        {"too wide", HeaderOnly(20000, 1), "the PNG image is 20000x1 pixels; a side may be at most 16384"},
        {"too many pixels", HeaderOnly(16384, 16384), "the PNG image is 16384x16384 pixels"},
    };
    // An empty start matches whatever the message is, so those cases only ask for a message that
    // is not empty.
    for (const auto& c : cases) {
        auto got = DecodePng(c.data);
        ASSERT_FALSE(got) << c.name;
        EXPECT_EQ(got.error().text.substr(0, c.start.size()), c.start) << c.name << ": " << got.error().text;
        EXPECT_GT(got.error().text.size(), c.start.size()) << c.name;  // libpng's own words follow
    }
}

}  // namespace
}  // namespace kl
