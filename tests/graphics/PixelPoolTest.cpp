// Pictures made from the pixel stores of pictures gone: they start white
// and unmasked whatever the store held, and the pool keeps what it may.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Picture.h"
#include "graphics/PixelPool.h"

namespace kl {
namespace {

void Scribble(Picture& p) {
    p.fillAll({12, 34, 56});
    p.fillMask(200);
    p.setPixel(p.width() - 1, p.height() - 1, 0x123456);
}

void ExpectFresh(const Picture& p, int w, int h) {
    ASSERT_EQ(p.width(), w);
    ASSERT_EQ(p.height(), h);
    EXPECT_FALSE(p.hasMask());
    ASSERT_EQ(p.pixels().size(), size_t(w) * size_t(h));
    for (uint32_t px : p.pixels()) ASSERT_EQ(px, 0xFFFFFFu);
}

struct SizeCase {
    int goneW, goneH, newW, newH;
};

TEST(PixelPool, PictureMadeAfterOneGoneIsWhiteAllOver) {
    // The same size (the card change), a smaller one that reuses the
    // store, a larger one that cannot, and ones below the pooled size.
    const SizeCase cases[] = {{440, 300, 440, 300}, {440, 300, 300, 300}, {300, 300, 440, 300},
                              {440, 300, 100, 100}, {64, 64, 64, 64},     {440, 300, 0, 10}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goneW << "x" << c.goneH << " then " << c.newW << "x" << c.newH);
        {
            auto gone = std::make_unique<Picture>(c.goneW, c.goneH);
            Scribble(*gone);
        }
        Picture fresh(c.newW, c.newH);
        ExpectFresh(fresh, c.newW, c.newH);
    }
}

TEST(PixelPool, KeepsABoundedNumberOfStores) {
    {
        std::vector<Picture> many;
        for (int i = 0; i < 8; ++i) many.emplace_back(440, 300);
    }
    EXPECT_LE(PixelPool::kept(), PixelPool::kStores);
    // A store far too large for the picture asked for stays in the pool.
    Picture small(200, 200);  // 40,000 pixels: a quarter of the stores kept
    ExpectFresh(small, 200, 200);
    EXPECT_LT(small.pixels().capacity(), size_t(440) * 300);
}

TEST(PixelPool, MovedAndCopiedPicturesKeepTheirPixels) {
    Picture a(440, 300);
    Scribble(a);
    const Picture copy = a;
    Picture moved = std::move(a);
    EXPECT_EQ(moved, copy);
    Picture assigned(10, 10);
    assigned = std::move(moved);
    EXPECT_EQ(assigned, copy);
    EXPECT_EQ(assigned.pixel(439, 299), 0x123456u);
}

}  // namespace
}  // namespace kl
