#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/io/ByteReader.h"
#include "formats/pict/PackBits.h"
#include "formats/pict/PictFormat.h"
#include "support/ReferenceUnpack.h"

namespace kl::pict {
namespace {

// Rows read one after the other, some skipped, some damaged, give the pixels
// of unpacking each wanted row carefully over the one before (a damaged row
// keeps the rest of the row before): also where a row was unpacked together
// with the next one, and where the data ends in the middle of the image.
// pixels() gives what pixel() gives for any stretch of the row.
TEST(PixelRowsTest, RowsReadInTurnGiveWhatTheCarefulUnpackingGives) {
    struct Kind {
        const char* name;
        int width, pixelSize, cmpCount;
    } kinds[] = {
        {"planar, 1-byte lengths", 20, 32, 3},
        {"planar, 2-byte lengths", 100, 32, 3},
        {"planar with alpha", 70, 32, 4},
        {"planar, wide", 440, 32, 3},
        {"indexed", 300, 8, 1},
    };
    Palette pal;
    for (size_t i = 0; i < pal.size(); ++i) pal[i] = uint32_t(i) * 0x010203u;
    std::mt19937 rng(5);
    for (const Kind& kind : kinds) {
        for (int round = 0; round < 60; ++round) {
            PixMapInfo pm;
            pm.isPixMap = true;
            pm.bounds = {0, 0, 2 + int(rng() % 12), kind.width};
            pm.pixelSize = kind.pixelSize;
            pm.cmpCount = kind.cmpCount;
            pm.packType = kind.pixelSize == 32 ? 4 : 0;
            pm.rowBytes = kind.width * kind.pixelSize / 8;
            const size_t rowLen = size_t(kind.width) * size_t(kind.pixelSize == 32 ? kind.cmpCount : 1);
            const bool wideLengths = pm.rowBytes > 250;
            std::string data;
            std::vector<std::string> packedRows;
            for (int y = 0; y < pm.bounds.height(); ++y) {
                std::string src(rowLen, '\0');
                for (auto& c : src) c = char(rng() % 3 ? 'a' + rng() % 2 : rng());
                std::string packed = PackBits(reinterpret_cast<const uint8_t*>(src.data()), rowLen);
                if (rng() % 4 == 0) packed.resize(rng() % (packed.size() + 1));  // damaged
                if (rng() % 8 == 0) for (auto& c : packed) c = char(rng());
                if (wideLengths) data.push_back(char(packed.size() >> 8));
                data.push_back(char(packed.size() & 255));
                data += packed;
                packedRows.push_back(packed);
            }
            if (rng() % 3 == 0) data.resize(rng() % data.size());  // the data ends early
            else data += std::string(rng() % 200, '\x05');        // what follows in the picture
            ByteReader r(data);
            PixelRows rows(r, pm, true, pal);
            ASSERT_TRUE(rows.valid());
            std::vector<uint8_t> model(rowLen, 0);
            ByteReader check(data);
            for (int y = 0; y < pm.bounds.height(); ++y) {
                const bool wanted = rng() % 4 != 0;
                const size_t count = wideLengths ? check.u16() : check.u8();
                const std::string_view bytes = check.bytes(count);
                ASSERT_EQ(rows.next(wanted), check.ok()) << kind.name << " " << round << " row " << y;
                if (!check.ok()) break;
                if (!wanted) continue;
                test::ReferenceUnpackBits(bytes, model.data(), rowLen);
                PixMapInfo one = pm;
                one.bounds = {0, 0, 1, kind.width};
                const std::string repacked = PackBits(model.data(), rowLen);
                std::string single;
                if (wideLengths) single.push_back(char(repacked.size() >> 8));
                single.push_back(char(repacked.size() & 255));
                single += repacked;
                ByteReader modelReader(single);
                PixelRows expected(modelReader, one, true, pal);
                ASSERT_TRUE(expected.next(true));
                for (int x = 0; x < kind.width; ++x)
                    ASSERT_EQ(rows.pixel(x), expected.pixel(x)) << kind.name << " " << round << " row " << y << " x " << x;
                // A stretch of the row at a time, with the wide steps and without.
                const int first = int(rng() % unsigned(kind.width));
                const int n = int(rng() % unsigned(kind.width - first + 1));
                std::vector<uint32_t> stretch(size_t(n) + 1, 0xDEADBEEF);
                UseWideUnpacking(round % 2 == 0);
                rows.pixels(first, n, stretch.data());
                UseWideUnpacking(true);
                for (int i = 0; i < n; ++i) ASSERT_EQ(stretch[size_t(i)], rows.pixel(first + i)) << kind.name << " " << i;
                EXPECT_EQ(stretch[size_t(n)], 0xDEADBEEF) << kind.name << ": written past the stretch";
            }
        }
    }
}

}  // namespace
}  // namespace kl::pict
