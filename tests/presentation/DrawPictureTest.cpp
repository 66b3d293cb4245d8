// The composed picture area: background, card picture, sprites, the pressed
// click area and the partial redraw, checked pixel by pixel on the surface.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"
#include "presentation/PictureEffects.h"

namespace kl::test {
namespace {

constexpr Color kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0}, kBlack{0, 0, 0};

class DrawPicture : public ::testing::Test {
protected:
    TestGame g{2};
    GameWindow& w = g.w();
    void show(int n = 1) { w.ChangeCard(n); }
    Color at(int x, int y) { return w.win.surface().color(x + 5, y + 5); }
};

TEST_F(DrawPicture, CardWithoutPictureShowsItsBackgroundColour) {
    g.card(1).BGColor = kRed;
    show();
    Picture area = PictureArea(w);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) ASSERT_EQ(area.color(x, y), kRed) << x << "," << y;
}

TEST_F(DrawPicture, SmallPictureLeavesTheRestInBackgroundAndLargeOneIsCut) {
    g.card(1).BGColor = kGreen;
    g.card(1).Picture = Solid(10, 8, kBlue);
    g.card(2).Picture = Solid(1000, 1000, kRed);
    show(1);
    EXPECT_EQ(at(9, 7), kBlue);
    EXPECT_EQ(at(10, 7), kGreen);
    EXPECT_EQ(at(9, 8), kGreen);
    EXPECT_EQ(at(w.PictureWidth - 1, w.PictureHeight - 1), kGreen);
    show(2);
    EXPECT_EQ(at(w.PictureWidth - 1, w.PictureHeight - 1), kRed);
    // Nothing of the larger picture spills over the frame beside the area.
    EXPECT_NE(w.win.surface().color(5 + w.PictureWidth + 1, 10), kRed);
}

TEST_F(DrawPicture, RedCardWithPictureThenBlueCardWithoutFillsBlue) {
    g.card(1).BGColor = kRed;
    g.card(1).Picture = Solid(267, 291, kGreen);
    g.card(2).BGColor = kBlue;
    show(1);
    EXPECT_EQ(at(100, 100), kGreen);
    show(2);
    EXPECT_EQ(at(100, 100), kBlue);
    EXPECT_EQ(at(0, 0), kBlue);
}

// A 20 x 20 black sprite at (x, y) on a white card: is any of it drawn, and
// does the redraw's own test take it?
struct EdgeCase {
    int x, y;
    bool touches;
};

TEST_F(DrawPicture, SpritesJustInsideAndOutsideEachEdge) {
    show();
    const int W = w.PictureWidth, H = w.PictureHeight;
    const EdgeCase cases[] = {
        {W, 0, true},   {W + 1, 0, false}, {-20, 0, true},  {-21, 0, false},
        {0, H, true},   {0, H + 1, false}, {0, -20, true},  {0, -21, false},
        {W - 1, 5, true}, {-19, 5, true},  {5, H - 1, true}, {5, -19, true},
    };
    for (const EdgeCase& c : cases) {
        auto s = PutSprite(g, 1, Solid(20, 20, kBlack), c.x, c.y);
        EXPECT_EQ(s->TouchesArea(W, H), c.touches) << c.x << "," << c.y;
        w.DrawPicture();
        // The pixel of the area nearest to the sprite's corner.
        int px = std::clamp(c.x, 0, W - 1), py = std::clamp(c.y, 0, H - 1);
        bool visible = c.x < W && c.y < H && c.x > -20 && c.y > -20;
        EXPECT_EQ(at(px, py) == kBlack, visible) << c.x << "," << c.y;
    }
}

TEST_F(DrawPicture, HiddenUndrawnAndHigherSlots) {
    show();
    auto low = PutSprite(g, 2, Solid(10, 10, kRed), 0, 0);
    auto high = PutSprite(g, 5, Solid(10, 10, kBlue), 5, 5);
    w.DrawPicture();
    EXPECT_EQ(at(7, 7), kBlue);  // the higher slot covers the lower one
    EXPECT_EQ(at(2, 2), kRed);
    high->hidden = true;
    low->TimeToDraw = false;
    w.DrawPicture();
    EXPECT_EQ(at(7, 7), Color::white());
    EXPECT_EQ(at(2, 2), Color::white());
    // Slots above HighestSprite are not drawn.
    high->hidden = false;
    w.sprites.HighestSprite = 4;
    w.DrawPicture();
    EXPECT_EQ(at(7, 7), Color::white());
}

TEST_F(DrawPicture, MaskedSpriteBlendsThroughItsMask) {
    g.card(1).Picture = Solid(267, 291, {200, 100, 0});
    show();
    auto mask = MaskOf(4, 4, 255);
    mask->fill({0, 0, 2, 4}, kBlack);  // left half opaque, right half clear
    PutSprite(g, 1, Solid(4, 4, kBlue), 10, 10, mask);
    w.DrawPicture();
    EXPECT_EQ(at(11, 11), kBlue);
    EXPECT_EQ(at(12, 11), (Color{200, 100, 0}));
}

TEST_F(DrawPicture, PressedClickAreaInvertsItsStrictInsideWhileTheMouseIsIn) {
    g.card(1).Picture = Gradient(267, 291);
    show();
    auto ca = std::make_shared<KLClickArea>();
    ca->left = ca->top = 10;
    ca->width = ca->height = 20;
    ca->Invert = true;
    w.events.CurrentCA = ca;
    g.platform.window().setMousePosition({5 + 15, 5 + 15});
    w.DrawPicture();
    auto inverted = [](int x, int y) { return Color{uint8_t(255 - x), uint8_t(255 - y), 248}; };
    for (int y = 8; y <= 32; ++y)
        for (int x = 8; x <= 32; ++x) {
            bool inside = x >= 11 && x <= 29 && y >= 11 && y <= 29;
            Color want = inside ? inverted(x, y) : Color{uint8_t(x), uint8_t(y), 7};
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    // On the area's edge the mouse is outside: nothing is inverted, and the
    // next redraw removes the earlier inversion.
    g.platform.window().setMousePosition({5 + 10, 5 + 15});
    w.DrawPicture();
    EXPECT_EQ(at(15, 15), (Color{15, 15, 7}));
    ca->Invert = false;
    g.platform.window().setMousePosition({5 + 15, 5 + 15});
    w.DrawPicture();
    EXPECT_EQ(at(15, 15), (Color{15, 15, 7}));
}

TEST_F(DrawPicture, SingleSpriteMoveCopiesOnlyItsRectangle) {
    show();
    auto s = PutSprite(g, 1, Solid(10, 10, kBlack), 0, 0);
    w.DrawPicture();
    // Paint a marker into the window outside the rectangle: a partial
    // redraw must leave it alone.
    w.win.surface().fill({5 + 100, 5 + 100, 3, 3}, kRed);
    s->x = 20;
    w.drawing.smartbounds = {0, 0, 30, 10};
    w.drawing.screenchanges = 1;
    w.drawing.drawsmart = true;
    w.DrawPicture();
    EXPECT_EQ(at(5, 5), Color::white());  // the old place is cleared
    EXPECT_EQ(at(25, 5), kBlack);
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(w.drawing.screenchanges, 0);
    EXPECT_FALSE(w.drawing.drawsmart);
}

TEST_F(DrawPicture, WithTwoChangesTheWholeAreaIsCopied) {
    show();
    auto s = PutSprite(g, 1, Solid(10, 10, kBlack), 0, 0);
    auto far = PutSprite(g, 2, Solid(10, 10, kBlue), 200, 200);
    w.DrawPicture();
    w.win.surface().fill({5 + 100, 5 + 100, 3, 3}, kRed);
    w.drawing.smartbounds = {0, 0, 30, 10};
    w.drawing.screenchanges = 2;
    w.drawing.drawsmart = true;
    w.DrawPicture();
    EXPECT_EQ(at(100, 100), Color::white());
    // drawsmart still skips the sprites away from the rectangle.
    EXPECT_EQ(at(205, 205), Color::white());
    EXPECT_EQ(at(5, 5), kBlack);
}

TEST_F(DrawPicture, SmartRectangleOutsideTheAreaDrawsNothing) {
    show();
    PutSprite(g, 1, Solid(10, 10, kBlack), 0, 0);
    w.DrawPicture();
    Picture before = w.win.surface();
    w.drawing.smartbounds = {-500, -500, 30, 10};
    w.drawing.screenchanges = 1;
    w.drawing.drawsmart = true;
    w.DrawPicture();
    EXPECT_TRUE(w.win.surface() == before);
}

TEST_F(DrawPicture, NothingIsDrawnWhileLayingOutOrStopped) {
    show();
    Picture before = w.win.surface();
    PutSprite(g, 1, Solid(10, 10, kBlack), 0, 0);
    w.drawing.MayDrawpicture = false;
    w.DrawPicture();
    EXPECT_TRUE(w.win.surface() == before);
    w.drawing.MayDrawpicture = true;
    g.game.Running = false;
    w.DrawPicture();
    EXPECT_TRUE(w.win.surface() == before);
}

TEST(Invert, MyInvertKeepsTheBorder) {
    Picture p = *Gradient(40, 40);
    GameMethods::MyInvert(p, 10, 10, 20, 20);
    EXPECT_EQ(p.color(10, 15), (Color{10, 15, 7}));
    EXPECT_EQ(p.color(30, 15), (Color{30, 15, 7}));
    EXPECT_EQ(p.color(11, 11), (Color{244, 244, 248}));
    EXPECT_EQ(p.color(29, 29), (Color{226, 226, 248}));
    EXPECT_EQ(p.color(29, 30), (Color{29, 30, 7}));
}

}  // namespace
}  // namespace kl::test
