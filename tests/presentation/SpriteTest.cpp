// Sprite rendering: sizes, fades, repeats, flips, masks, clones, lookup.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"
#include "presentation/PictureEffects.h"

namespace kl::test {
namespace {

// The sprite comes back unrendered: Final stays null until PreparePicture runs, so a test sets
// fade, repeats and flips first. It is in no slot of the window.
KLSprite Make(PicturePtr pic, PicturePtr mask = nullptr, int xs = 100, int ys = 100) {
    KLSprite s;
    s.MyPicture = std::move(pic);
    s.MyMask = std::move(mask);
    s.xScale = xs;
    s.yscale = ys;
    return s;
}

class SpriteRender : public ::testing::Test {
protected:
    TestGame g;
};

// Source size, the two scales in percent, and the size expected of Final.
struct ScaleCase {
    int w, h, xs, ys, fw, fh;
};

TEST_F(SpriteRender, ScaledSizesTruncateAndNeverFallBelowOnePixel) {
    // 3 pixels at 150 percent are 4.5, cut to 4. 40 pixels at 1 percent are 0.4, which would be
    // cut to 0 and is raised to 1; a scale of 0 ends at 1 in the same way.
    const ScaleCase cases[] = {
        {40, 30, 50, 200, 20, 60}, {40, 30, 1, 100, 1, 30}, {40, 30, 1, 1, 1, 1},
        {3, 3, 150, 100, 4, 3},    {40, 30, 100, 100, 40, 30}, {40, 30, 0, 100, 1, 30},
    };
    for (const ScaleCase& c : cases) {
        for (bool masked : {false, true}) {
            KLSprite s = Make(Gradient(c.w, c.h), masked ? MaskOf(c.w, c.h, 0) : nullptr, c.xs, c.ys);
            s.PreparePicture(g.game);
            ASSERT_TRUE(s.Final);
            EXPECT_EQ(s.Final->width(), c.fw) << c.w << "@" << c.xs;
            EXPECT_EQ(s.Final->height(), c.fh) << c.h << "@" << c.ys;
            EXPECT_EQ(s.Final->hasMask(), masked);
        }
    }
}

TEST_F(SpriteRender, DoubledSpriteRepeatsEachSourcePixel) {
    KLSprite s = Make(Gradient(4, 3), nullptr, 200, 200);
    s.PreparePicture(g.game);
    EXPECT_EQ(s.Final->color(0, 0), s.Final->color(1, 1));
    // The last pixel of the 8 x 6 result, (7, 5), halves to source pixel (3, 2), which Gradient
    // colours {3, 2, 7}.
    EXPECT_EQ(s.Final->color(7, 5), (Color{3, 2, 7}));
}

TEST_F(SpriteRender, Fade255MakesAnUnmaskedSpriteWhiteAndAMaskedOneClear) {
    // Scale 100 and scale 50 take different paths through the renderer, and the fade has to work
    // in both.
    for (int scale : {100, 50}) {
        KLSprite plain = Make(Solid(10, 10, {10, 20, 30}), nullptr, scale, scale);
        plain.fade = 255;
        plain.PreparePicture(g.game);
        for (uint32_t p : plain.Final->pixels()) ASSERT_EQ(p, 0xFFFFFFu);

        // Mask level 0 is opaque and 255 is clear. With a mask the full fade must show in the
        // mask, raising each 0 to 255, since whitened pixels alone would paint a white square over
        // the card.
        KLSprite masked = Make(Solid(10, 10, {10, 20, 30}), MaskOf(10, 10, 0), scale, scale);
        masked.fade = 255;
        masked.PreparePicture(g.game);
        ASSERT_TRUE(masked.Final->hasMask());
        for (uint8_t m : masked.Final->maskData()) ASSERT_EQ(m, 255);
        // Drawn over a picture it leaves the picture as it was.
        Picture under = *Solid(10, 10, {1, 2, 3});
        under.draw(*masked.Final, 0, 0);
        EXPECT_TRUE(under == *Solid(10, 10, {1, 2, 3}));
    }
}

TEST_F(SpriteRender, HalfFadeBlendsTowardWhite) {
    KLSprite s = Make(Solid(2, 2, {0, 100, 255}));
    s.fade = 51;  // a fifth of the way
    s.PreparePicture(g.game);
    // Each channel moves 51/255 of its distance to 255: 0 gains 51, 100 gains 155 / 5 = 31, and
    // 255 has nowhere to go.
    EXPECT_EQ(s.Final->color(0, 0), (Color{51, 131, 255}));
}

TEST_F(SpriteRender, RepeatThreeByTwoTilesTheSpriteWithItsMask) {
    auto mask = MaskOf(10, 10, 0);
    // Only the right half of the source is made clear, so a mask stretched over the whole result
    // instead of tiled would fail the check below.
    mask->fill({5, 0, 5, 10}, {255, 255, 255});
    KLSprite s = Make(Gradient(10, 10), mask);
    s.xrepeat = 3;
    s.yrepeat = 2;
    s.PreparePicture(g.game);
    ASSERT_EQ(s.Final->width(), 30);
    ASSERT_EQ(s.Final->height(), 20);
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 3; ++tx)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    ASSERT_EQ(s.Final->color(tx * 10 + x, ty * 10 + y), (Color{uint8_t(x), uint8_t(y), 7}));
                    ASSERT_EQ(s.Final->maskAt(tx * 10 + x, ty * 10 + y), x < 5 ? 0 : 255);
                }
}

TEST_F(SpriteRender, RepeatWithoutHeightShowsNothing) {
    KLSprite s = Make(Gradient(10, 10));
    s.xrepeat = 3;
    s.yrepeat = 0;
    s.PreparePicture(g.game);
    // Final exists here but has no pixels, unlike a sprite without a picture, whose Final stays
    // null. Code that draws Final has to cope with both.
    ASSERT_TRUE(s.Final);
    EXPECT_TRUE(s.Final->empty());
}

// Flips at natural size and scaled (the two paths of the renderer), with a
// mask that must follow the pixels.
TEST_F(SpriteRender, FlipsMirrorPixelsAndMask) {
    for (int scale : {100, 200}) {
        for (int flips = 1; flips <= 3; ++flips) {
            // Bit 1 of the counter mirrors left to right and bit 2 top to bottom, so 1 to 3 cover
            // each flip alone and then both.
            const bool fx = flips & 1, fy = flips & 2;
            auto mask = MaskOf(6, 4, 0);
            mask->setPixel(0, 0, 0xFFFFFF);  // one clear corner pixel
            KLSprite s = Make(Gradient(6, 4), mask, scale, scale);
            s.XFlipped = fx;
            s.YFlipped = fy;
            s.PreparePicture(g.game);
            const int k = scale / 100, W = 6 * k, H = 4 * k;
            ASSERT_EQ(s.Final->width(), W);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Undoes the flip in the scaled picture first, then the scale. At scale 200
                    // with a horizontal flip, x = 11 gives 12 - 1 - 11 = 0 and so source column 0.
                    int sx = (fx ? W - 1 - x : x) / k, sy = (fy ? H - 1 - y : y) / k;
                    ASSERT_EQ(s.Final->color(x, y), (Color{uint8_t(sx), uint8_t(sy), 7}))
                        << "scale " << scale << " flips " << flips << " at " << x << "," << y;
                    // The clear corner grows with the scale to a block of k x k pixels and moves
                    // with the flip.
                    ASSERT_EQ(s.Final->maskAt(x, y), sx == 0 && sy == 0 ? 255 : 0);
                }
        }
    }
}

TEST_F(SpriteRender, FinalIsReusedAtTheSameSize) {
    KLSprite s = Make(Gradient(8, 8));
    s.PreparePicture(g.game);
    Picture* first = s.Final.get();
    s.XFlipped = true;
    s.PreparePicture(g.game);
    // The second render writes into the same Picture, so an unchanged Final pointer does not mean
    // unchanged pixels. Anything that remembers what was drawn must not rely on the pointer alone.
    EXPECT_EQ(s.Final.get(), first);
    EXPECT_EQ(s.Final->color(0, 0), (Color{7, 0, 7}));
}

TEST_F(SpriteRender, SpriteWithoutPictureRendersNothing) {
    KLSprite s;
    s.PreparePicture(g.game);
    EXPECT_FALSE(s.Final);
}

TEST_F(SpriteRender, ARunawayScaleIsAnOutOfMemoryFault) {
    // 100 pixels at 1000000 percent are 1,000,000 a side, or 10^12 pixels in all. The failed
    // allocation must reach the caller as std::bad_alloc.
    KLSprite s = Make(Gradient(100, 100), nullptr, 1000000, 1000000);
    EXPECT_THROW(s.PreparePicture(g.game), std::bad_alloc);
}

TEST(Effects, FlipsCopyOnlyWhatTheMaskLetsThrough) {
    Picture p = *Solid(2, 1, {0, 0, 0});
    p.mask()[0] = 255;  // left pixel clear
    Picture h = GameMethods::wfxFlipHoriz(p);
    EXPECT_FALSE(h.hasMask());
    // The clear left pixel would land on the right, but it is not copied and the white ground
    // stays. The right pixel is copied and lands on the left.
    EXPECT_EQ(h.color(1, 0), Color::white());
    EXPECT_EQ(h.color(0, 0), Color::black());
}

TEST(Effects, LightenZeroIsThePictureItself) {
    auto p = Gradient(3, 3);
    // Compares pointers: with nothing to lighten no copy is made, so writing to the result would
    // change the source too.
    EXPECT_EQ(GameMethods::wfxLighten(p, 0), p);
}

TEST(Sprites, CloneSharesPicturesAndResetsFadeAndRepeat) {
    KLSprite s = Make(Gradient(3, 3), MaskOf(3, 3, 0), 50, 70);
    s.Name = "Ball";
    s.x = 4;
    s.y = 5;
    s.hidden = s.TimeToDraw = s.XFlipped = s.YFlipped = true;
    s.fade = 9;
    s.xrepeat = 4;
    s.yrepeat = 2;
    // Set only to show that the clone does not take it over: a clone has to go through
    // PreparePicture before it has anything to draw.
    s.Final = Gradient(1, 1);
    auto c = s.Clone();
    EXPECT_EQ(c->MyPicture, s.MyPicture);
    EXPECT_EQ(c->MyMask, s.MyMask);
    EXPECT_EQ(c->Name, "Ball");
    EXPECT_EQ(c->x, 4);
    EXPECT_EQ(c->y, 5);
    EXPECT_EQ(c->xScale, 50);
    EXPECT_EQ(c->yscale, 70);
    EXPECT_TRUE(c->hidden && c->TimeToDraw && c->XFlipped && c->YFlipped);
    EXPECT_EQ(c->fade, 0);
    EXPECT_EQ(c->xrepeat, 1);
    EXPECT_EQ(c->yrepeat, 1);
    EXPECT_FALSE(c->Final);
}

TEST(Sprites, GetSpriteIgnoresCaseAndTakesTheLowerNumber) {
    TestGame g;
    for (const char* name : {"Cat", "Ball", "BALL"}) {
        auto s = std::make_shared<KLSprite>();
        s->Name = name;
        g.w().sprites.Sprites.push_back(s);
    }
    EXPECT_EQ(g.w().sprites.SpriteCount(), 3);
    // Sprites count from 1, as index 0 is already taken before the loop. "Ball" is at 2 and "BALL"
    // at 3; both match, and the lower index wins.
    EXPECT_EQ(g.w().sprites.GetSprite("ball"), g.w().sprites.Sprites[2]);
    EXPECT_EQ(g.w().sprites.GetSprite("cat"), g.w().sprites.Sprites[1]);
    EXPECT_EQ(g.w().sprites.GetSprite("dog"), nullptr);
}

}  // namespace
}  // namespace kl::test
