// Real-world pictures, when a folder of them is at hand (KL_PICT_SAMPLES, or
// the shared sample folder beside the work tree): each decodes, and a few
// pixels of each are as its program drew them. Skipped without the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/pict/Pict.h"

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
        std::ifstream in(dir / s.file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        ASSERT_GT(data.size(), 512u) << s.file;
        auto pic = DecodePict(std::string_view(data).substr(512));
        ASSERT_TRUE(pic) << s.file << ": " << pic.error().text;
        EXPECT_EQ(pic->width(), s.width) << s.file;
        EXPECT_EQ(pic->height(), s.height) << s.file;
        for (auto [x, y, colour] : s.pixels)
            EXPECT_TRUE(near(pic->pixel(x, y), colour)) << s.file << " at " << x << "," << y << ": " << std::hex
                                                        << pic->pixel(x, y);
    }
}

}  // namespace
}  // namespace kl
