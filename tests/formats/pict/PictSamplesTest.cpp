// Real-world pictures, when a folder of them is at hand (KL_PICT_SAMPLES, or
// the shared sample folder beside the work tree): each decodes, and a few
// pixels of each are as its program drew them. Skipped without the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"
#include "formats/pict/PictCanvas.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

fs::path samplesDir() {
    if (const char* d = std::getenv("KL_PICT_SAMPLES")) return d;
    return "/work/shared/pict-samples";
}

struct Sample {
    const char* file;
    int width, height;
    std::vector<std::tuple<int, int, uint32_t>> pixels;  // x, y, colour (within a few levels)
};

bool near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(a >> s & 255) - int(b >> s & 255)) > 8) return false;
    return true;
}

std::string readSample(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The black pixels of one Mac Roman character in a font, size and face,
// relative to the first of them.
std::vector<std::pair<int, int>> glyphPixels(int font, int size, int face, char c) {
    test::PictWriter p({0, 0, 3 * size, 3 * size});
    auto& d = p.data();
    p.opcode(0x03), d.u16(unsigned(font));
    p.opcode(0x0D), d.u16(unsigned(size));
    p.opcode(0x04), d.u8(unsigned(face));
    p.opcode(0x28), d.s16(int16_t(2 * size)), d.s16(int16_t(size)), d.u8(1), d.u8(uint8_t(c));  // LongText
    auto pic = DecodePict(p.finish());
    std::vector<std::pair<int, int>> on;
    for (int y = 0; pic && y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x)
            if (pic->pixel(x, y) == 0) on.emplace_back(x, y);
    for (size_t i = on.size(); i-- > 0;) on[i].first -= on[0].first, on[i].second -= on[0].second;
    return on;
}

// Whether the glyph's pixels are all black somewhere in the picture.
bool drawsGlyph(const Picture& pic, const std::vector<std::pair<int, int>>& g) {
    if (g.empty()) return false;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            bool all = true;
            for (auto [dx, dy] : g) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= pic.width() || py >= pic.height() || pic.pixel(px, py) != 0) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    return false;
}

// carte.pict names its places in Helvetica (Weißensee, Köpenick, Neukölln):
// its Mac Roman letters are drawn as those letters (the bitmap font of old
// drew '?' and plain letters).
TEST(PictSamplesTest, MacRomanLettersOfARealPictureAreDrawn) {
    const fs::path file = samplesDir() / "carte.pict";
    if (!fs::exists(file)) GTEST_SKIP() << "no sample pictures at " << samplesDir();
    const std::string data = readSample(file);
    auto pic = DecodePict(std::string_view(data).substr(512));
    ASSERT_TRUE(pic);
    for (char c : {'\xA7', '\x9A'}) {  // ß, ö
        bool found = false;
        for (int size = 9; size <= 14 && !found; ++size)
            for (int face : {0, 1})
                found = found || drawsGlyph(*pic, glyphPixels(21, size, face, c));
        EXPECT_TRUE(found) << "Mac Roman 0x" << std::hex << (int(c) & 255) << " is drawn";
    }
}

TEST(PictSamplesTest, RealPicturesDecodeAndDrawWhatTheyHold) {
    const fs::path dir = samplesDir();
    if (!fs::exists(dir / "1.pict")) GTEST_SKIP() << "no sample pictures at " << dir;
    const Sample samples[] = {
        {"1.pict", 622, 437, {}},
        {"32bit.pict", 201, 201, {}},
        {"4.pict", 515, 315, {{2, 2, 0xDDDDFF}, {12, 12, 0xFFDDDD}, {30, 30, 0x000000}}},  // border, ground, first cell
        {"6.pict", 335, 300, {{5, 5, 0x000000}, {5, 200, 0xCCCCFF}}},   // inverted, hilited
        {"EDUC0052.pict", 1024, 723, {}},
        {"J19.pict", 640, 480, {}},  // the JPEG, not its one-bit stand-in
        {"Picture14.pict", 404, 136, {}},
        {"carte.pict", 782, 598, {}},
        {"food.pct", 146, 194, {}},
        {"mire16.pict", 64, 64, {}},
        {"oom.pict", 1713, 1263, {}},
        {"qt_mire.pict", 64, 64, {}},
        {"qt_png.pict", 500, 662, {}},
        {"qt_tiff.pict", 500, 662, {}},
        {"u2.pict", 160, 159, {}},
        {"BLK.PCT", 200, 144, {}},
        {"GRN.PCT", 200, 144, {}},
        {"MARBLES.PCT", 341, 240, {}},
        {"TRU256.PCT", 256, 64, {}},
        {"VENUS.PCT", 300, 150, {}},
        {"WHT.PCT", 200, 144, {}},
    };
    for (const auto& s : samples) {
        const std::string data = readSample(dir / s.file);
        ASSERT_GT(data.size(), 512u) << s.file;
        const size_t unglyphed = pict::TextCharactersWithoutGlyph();
        auto pic = DecodePict(std::string_view(data).substr(512));
        ASSERT_TRUE(pic) << s.file << ": " << pic.error().text;
        // Every character of its text is drawn as itself (no '?', no missing-glyph box).
        EXPECT_EQ(pict::TextCharactersWithoutGlyph(), unglyphed) << s.file;
        EXPECT_EQ(pic->width(), s.width) << s.file;
        EXPECT_EQ(pic->height(), s.height) << s.file;
        for (auto [x, y, colour] : s.pixels)
            EXPECT_TRUE(near(pic->pixel(x, y), colour)) << s.file << " at " << x << "," << y << ": " << std::hex
                                                        << pic->pixel(x, y);
    }
}

}  // namespace
}  // namespace kl
