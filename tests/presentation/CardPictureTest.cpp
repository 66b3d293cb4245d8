// Card pictures kept as their stored bytes: decoded when first shown, renewed
// by the card change only when drawn on, and dropped again beyond a bound.
#include <gtest/gtest.h>

#include "formats/datafile/DataFileWriter.h"
#include "formats/pict/Pict.h"
#include "presentation/Helpers.h"

namespace kl::test {
namespace {

constexpr Color kTeal{0, 128, 128};

// Card n of g gets a record with the given stored picture data.
void StorePicture(TestGame& g, int n, const std::string& pict) {
    CardRecord c;
    c.scripts.assign(16, "");
    c.picture = pict;
    c.bgColor = kTeal;
    g.card(n).ImportFromString(EncodeCardRecord(c), true, false);
}

bool Alerted(HeadlessPlatform& p) { return !p.transcript().ofType("alert").empty(); }

class CardPicture : public ::testing::Test {
protected:
    TestGame g{4};
    GameWindow& w = g.w();
};

TEST_F(CardPicture, IsDecodedWhenTheCardIsFirstShown) {
    const PicturePtr pic = Gradient(267, 291);
    StorePicture(g, 2, EncodePict(*pic));
    EXPECT_FALSE(g.card(2).PictureDecoded());
    w.ChangeCard(1);
    EXPECT_FALSE(g.card(2).PictureDecoded());
    w.ChangeCard(2);
    ASSERT_TRUE(g.card(2).PictureDecoded());
    EXPECT_EQ(*g.card(2).Picture, *pic);
    EXPECT_EQ(PictureArea(w), *pic);
}

TEST_F(CardPicture, DamagedPictureOfACardNotYetShownIsNoPictureWhenShown) {
    // As at load before: data holding no decodable picture gives none, with
    // no alert, and the card shows its background colour.
    StorePicture(g, 2, "this is not a picture at all");
    StorePicture(g, 3, std::string("\x00\x0A\x00\x00\x00\x00\x01\x00\x01\x00", 10));  // cut after the frame
    w.ChangeCard(1);
    for (int n : {2, 3}) {
        w.ChangeCard(n);
        EXPECT_EQ(g.card(n).ShownPicture(), nullptr) << n;
        EXPECT_EQ(PictureArea(w), *Solid(w.PictureWidth, w.PictureHeight, kTeal)) << n;
    }
    EXPECT_FALSE(Alerted(g.platform));
    EXPECT_TRUE(g.game.Running);
}

TEST_F(CardPicture, UnchangedPictureSkipsTheRoundTripOfTheCardLeft) {
    StorePicture(g, 1, EncodePict(*Gradient(30, 20)));
    w.ChangeCard(1);
    const Picture* shown = g.card(1).Picture.get();
    ASSERT_NE(shown, nullptr);
    w.ChangeCard(2);
    EXPECT_EQ(g.card(1).Picture.get(), shown);  // kept as it is
    EXPECT_TRUE(g.card(1).PictureUnchanged());
}

TEST_F(CardPicture, PictureDrawnOnGoesThroughTheRoundTrip) {
    StorePicture(g, 1, EncodePict(*Gradient(30, 20)));
    w.ChangeCard(1);
    const PicturePtr shown = g.card(1).Picture;
    ASSERT_TRUE(shown);
    shown->setPixel(3, 4, 0xABCDEF);
    shown->fillMask(40);  // the stored form has no mask: the round trip drops it
    EXPECT_FALSE(g.card(1).PictureUnchanged());
    w.ChangeCard(2);
    const PicturePtr renewed = g.card(1).Picture;
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, shown);
    EXPECT_FALSE(renewed->hasMask());
    EXPECT_EQ(renewed->pixel(3, 4), 0xABCDEFu);
    EXPECT_EQ(renewed->pixels(), shown->pixels());
    // Its new stored form is what it decodes from from now on.
    EXPECT_TRUE(g.card(1).PictureUnchanged());
    EXPECT_TRUE(g.card(1).ForgetPicture());
    ASSERT_TRUE(g.card(1).ShownPicture());
    EXPECT_EQ(g.card(1).Picture->pixels(), shown->pixels());
}

TEST_F(CardPicture, PicturePutInPlaceOfTheStoredOneIsKept) {
    StorePicture(g, 1, EncodePict(*Gradient(30, 20)));
    g.card(1).Picture = Solid(267, 291, {1, 2, 3});
    w.ChangeCard(1);
    EXPECT_EQ(PictureArea(w), *Solid(267, 291, {1, 2, 3}));
}

TEST_F(CardPicture, CacheDropsTheLeastRecentlyShownBeyondItsBound) {
    const size_t one = size_t(267) * 291 * 4;
    w.drawing.CardPictures.setBound(2 * one);
    for (int n = 1; n <= 4; ++n) StorePicture(g, n, EncodePict(*Solid(267, 291, {uint8_t(n), 0, 0})));
    // Card 2 is drawn on: it cannot be dropped until its round trip.
    for (int n = 1; n <= 4; ++n) {
        w.ChangeCard(n);
        if (n == 2) g.card(2).Picture->setPixel(0, 0, 0x00FF00);
        EXPECT_LE(w.drawing.CardPictures.bytes(), 2 * one) << n;
    }
    // 4 is shown; the round trip made 2 droppable again, the oldest (1) went first.
    EXPECT_FALSE(g.card(1).PictureDecoded());
    EXPECT_TRUE(g.card(4).PictureDecoded());
    EXPECT_EQ(int(g.card(2).PictureDecoded()) + int(g.card(3).PictureDecoded()), 1);
    // A dropped picture comes back from its stored bytes, drawing included.
    w.ChangeCard(2);
    w.ChangeCard(1);
    ASSERT_TRUE(g.card(1).Picture);
    EXPECT_EQ(g.card(1).Picture->pixel(5, 5), 0x010000u);
    EXPECT_EQ(PictureArea(w), *Solid(267, 291, {1, 0, 0}));
    w.ChangeCard(2);
    ASSERT_TRUE(g.card(2).Picture);
    EXPECT_EQ(g.card(2).Picture->pixel(0, 0), 0x00FF00u);
    EXPECT_LE(w.drawing.CardPictures.bytes(), 2 * one);
}

TEST_F(CardPicture, CountingAShownPictureLeavesItsStampAlone) {
    // The redraw recomposes only what changed by comparing stamps: counting
    // the picture's bytes must not make it look drawn on.
    StorePicture(g, 1, EncodePict(*Solid(267, 291, {9, 0, 0})));
    w.ChangeCard(1);
    ASSERT_TRUE(g.card(1).Picture);
    const uint64_t stamp = g.card(1).Picture->stamp();
    w.drawing.CardPictures.shown(w.Cards[1]);
    w.DrawPicture();
    EXPECT_EQ(g.card(1).Picture->stamp(), stamp);
}

TEST_F(CardPicture, CacheKeepsWhatItCannotDrop) {
    const size_t one = size_t(267) * 291 * 4;
    w.drawing.CardPictures.setBound(one / 2);  // smaller than one picture
    for (int n = 1; n <= 3; ++n) StorePicture(g, n, EncodePict(*Solid(267, 291, {0, uint8_t(n), 0})));
    w.ChangeCard(1);
    EXPECT_TRUE(g.card(1).PictureDecoded());  // the card shown keeps its picture
    g.card(1).Picture->fillMask(0);            // drawn on
    w.drawing.CardPictures.shown(g.w().Cards[2]);      // nothing decoded yet: nothing to count
    w.ChangeCard(2);
    w.ChangeCard(3);
    EXPECT_TRUE(g.card(3).PictureDecoded());
    EXPECT_FALSE(g.card(2).PictureDecoded());
    EXPECT_FALSE(g.card(1).PictureDecoded());  // renewed on leaving, then droppable
}

}  // namespace
}  // namespace kl::test
