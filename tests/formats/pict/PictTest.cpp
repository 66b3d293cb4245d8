/*
 * Encodes pictures with EncodePict, decodes the result with DecodePict and expects the same pixels
 * back. Random pictures come from fixed seeds, so a failure repeats. The other cases pin the
 * dropped mask, the empty input and the leading bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using test::Row;

Picture randomPicture(int w, int h, std::mt19937& rng, bool flat = false) {
    Picture p(w, h);
    // Flat pictures have long runs, so that packing repeats as well as literals.
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF), few(0, 3);
    const uint32_t palette[4] = {0xFFFFFF, 0x000000, 0x12AB34, 0xFE0180};
    // A flat pixel leaves white only if the first draw is 0 and the second is not: 1/4 * 3/4, or 3
    // in 16.
    for (auto& px : p.pixels()) px = flat ? palette[few(rng) == 0 ? few(rng) : 0] : any(rng);
    return p;
}

TEST(PictTest, RoundTripIsExact) {
    // One generator feeds every size in turn, so inserting a size changes the pictures after it.
    std::mt19937 rng(7);
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {2, 3}, {3, 2}, {61, 5}, {62, 4}, {63, 3},
                                         {127, 2}, {129, 3}, {300, 200}};
    for (auto [w, h] : sizes) {
        for (bool flat : {false, true}) {
            Picture p = randomPicture(w, h, rng, flat);
            std::string data = EncodePict(p);
            auto back = DecodePict(data);
            ASSERT_TRUE(back) << w << "x" << h;
            EXPECT_TRUE(*back == p) << w << "x" << h << (flat ? " flat" : " noisy");
        }
    }
}

TEST(PictTest, WidePicturesAreEncodedInStrips) {
    std::mt19937 rng(3);
    Picture p = randomPicture(4100, 2, rng, true);
    auto back = DecodePict(EncodePict(p));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == p);
}

TEST(PictTest, EncodingDropsTheMaskAndRefusesEmptyPictures) {
    Picture p(2, 2);
    p.mask()[0] = 255;
    auto back = DecodePict(EncodePict(p));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasMask());
    EXPECT_EQ(EncodePict(Picture()), "");
    EXPECT_FALSE(DecodePict(""));
}

TEST(PictTest, EncodedDataStartsWithSizeFrameAndVersion) {
    std::string d = EncodePict(Picture(5, 3));
    ASSERT_GE(d.size(), 14u);
    EXPECT_EQ(uint8_t(d[0]) << 8 | uint8_t(d[1]), int(d.size()));
    // Big-endian words: top 0, left 0, bottom 3, right 5, then the version opcode 0x0011 and
    // 0x02FF. The explicit length 12 keeps the zero bytes.
    EXPECT_EQ(d.substr(2, 12), std::string("\0\0\0\0\0\3\0\5\0\x11\x02\xFF", 12));
}

}  // namespace
}  // namespace kl
