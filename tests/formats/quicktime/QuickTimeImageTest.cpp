// QuickTime-compressed images inside pictures, one of each codec made by
// ffmpeg's own encoders (a one-frame movie whose sample description and
// sample become the picture's image) and held against ffmpeg's own decoding
// of the same frame: the same pixels, YUV codecs converted as the movies
// convert their frames.
#include <gtest/gtest.h>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"
#include "formats/quicktime/ImageCodec.h"
#include "support/MovieFixtures.h"

namespace kl {
namespace {

using test::PictWriter;

constexpr int kW = 64, kH = 48;

uint32_t be32(std::string_view s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint8_t(s[at + 3]);
}

// The first sample description of a one-track movie (its data size filled
// in, as a picture's image description has it) and the first sample.
struct Sample {
    std::string description, data;
};
Sample firstSample(const std::string& mov) {
    Sample s;
    const size_t stsd = mov.find("stsd"), stsz = mov.find("stsz"), stco = mov.find("stco");
    if (stsd == std::string::npos || stsz == std::string::npos || stco == std::string::npos) return s;
    const uint32_t size = be32(mov, stsz + 8) ? be32(mov, stsz + 8) : be32(mov, stsz + 16);
    const uint32_t offset = be32(mov, stco + 12);
    s.description = mov.substr(stsd + 12, be32(mov, stsd + 12));
    for (int i = 0; i < 4; ++i) s.description[size_t(44 + i)] = char(size >> (24 - 8 * i));
    s.data = mov.substr(offset, size);
    return s;
}

Picture drawn(const std::string& description, const std::string& data) {
    PictWriter p({0, 0, kH, kW});
    p.quickTimeDescribed(description, kW, kH, data, 0, 0);
    auto pic = DecodePict(p.finish());
    EXPECT_TRUE(pic) << (pic ? "" : pic.error().text);
    return pic ? *pic : Picture();
}

TEST(QuickTimeImageTest, EveryCodecDrawsAsFfmpegDecodesIt) {
    struct Codec {
        const char* name;
        const char* options;
    } const codecs[] = {
        {"rpza", "-c:v rpza"},
        {"smc", "-c:v smc -pix_fmt pal8"},
        {"qtrle24", "-c:v qtrle -pix_fmt rgb24"},
        {"qtrle16", "-c:v qtrle -pix_fmt rgb555be"},
        {"qtrle32", "-c:v qtrle -pix_fmt argb"},
        {"qtrlegrey", "-c:v qtrle -pix_fmt gray"},
        {"cinepak", "-c:v cinepak"},
        {"raw24", "-c:v rawvideo -pix_fmt rgb24"},
        {"raw8", "-c:v rawvideo -pix_fmt pal8"},
        {"png", "-c:v png"},
        {"jpeg", "-c:v mjpeg -q:v 3"},
        {"tiff", "-c:v tiff"},
        {"svq1", "-c:v svq1"},
        {"h264", "-c:v libx264 -pix_fmt yuv420p"},
        {"mpeg4", "-c:v mpeg4"},
        {"prores", "-c:v prores_ks"},
        {"gif", "-c:v gif"},
        {"targa", "-c:v targa"},
        {"v210", "-c:v v210"},
        {"yuvs", "-c:v rawvideo -pix_fmt yuyv422"},
        {"2vuy", "-c:v rawvideo -pix_fmt uyvy422"},
    };
    for (const Codec& c : codecs) {
        auto movie = test::FfmpegMakes(std::string("still-") + c.name + ".mov",
                                       "-f lavfi -i testsrc2=size=64x48:rate=10 -frames:v 1 " + std::string(c.options));
        ASSERT_TRUE(movie) << "ffmpeg cannot make a " << c.name << " movie (is ffmpeg installed?)";
        const Sample s = firstSample(test::ReadAll(*movie));
        ASSERT_FALSE(s.data.empty()) << c.name;
        const Picture pic = drawn(s.description, s.data);
        ASSERT_EQ(pic.width(), kW) << c.name;
        const std::vector<uint32_t> got(pic.pixels().begin(), pic.pixels().end());
        EXPECT_EQ(test::MeanDifference(got, test::FfmpegFrame(*movie, 0)), 0) << c.name;
    }
}

// 'WRLE' holds a Windows bitmap file.
TEST(QuickTimeImageTest, BitmapFilesDraw) {
    auto bmp = test::FfmpegMakes("still.bmp", "-f lavfi -i testsrc2=size=64x48:rate=10 -frames:v 1 -c:v bmp");
    ASSERT_TRUE(bmp);
    const std::string data = test::ReadAll(*bmp);
    const Picture pic = drawn(PictWriter::imageDescription("WRLE", kW, kH, 24, data.size()), data);
    const std::vector<uint32_t> got(pic.pixels().begin(), pic.pixels().end());
    EXPECT_EQ(test::MeanDifference(got, test::FfmpegFrame(*bmp, 0)), 0);
}

// Indexed pixels without a colour table of their own take the Mac OS
// standard table of their depth; the grey depths run from white to black.
TEST(QuickTimeImageTest, IndexedPixelsTakeTheStandardColourTables) {
    struct Case {
        int depth;
        std::string row;  // one row of pixels
        std::vector<uint32_t> colours;
    } const cases[] = {
        {8, std::string("\x00\x23\xD7\xFF", 4), {0xFFFFFF, 0xFF0000, 0xEE0000, 0x000000}},
        {40, std::string("\x00\x80\xFF\x40", 4), {0xFFFFFF, 0x7F7F7F, 0x000000, 0xBFBFBF}},
        {4, std::string("\x03\xF0", 2), {0xFFFFFF, 0xDD0806, 0x000000, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        PictWriter p({0, 0, 1, 4});
        p.quickTime("raw ", 4, 1, c.depth, c.row, 0, 0);
        auto pic = DecodePict(p.finish());
        ASSERT_TRUE(pic) << c.depth;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pic->pixel(x, 0), c.colours[size_t(x)]) << "depth " << c.depth << " pixel " << x;
    }
}

TEST(QuickTimeImageTest, ImagesThatCannotBeDrawnSayWhy) {
    const struct {
        const char* what;
        std::string description, data;
        const char* says;
    } cases[] = {
        {"unknown codec", PictWriter::imageDescription("zzzz", 4, 4, 24, 4), "abcd",
         "QuickTime images of type 'zzzz' are not supported"},
        {"damaged data", PictWriter::imageDescription("png ", 4, 4, 24, 4), "xxxx", "the 'png ' image is damaged"},
        {"too large", PictWriter::imageDescription("rle ", 16000, 16000, 24, 4), "abcd",
         "the 'rle ' image is 16000x16000 pixels, more than the picture can hold"},
        {"cut short", "\x00\x00\x00\x56rle ", "", "the image description is cut short"},
    };
    for (const auto& c : cases) {
        auto img = DecodeQuickTimeImage(c.description, c.data, 1 << 20);
        ASSERT_FALSE(img) << c.what;
        EXPECT_EQ(img.error().text, c.says) << c.what;
    }
}

}  // namespace
}  // namespace kl
