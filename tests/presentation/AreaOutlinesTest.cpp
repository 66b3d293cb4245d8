// --show-areas: the click areas and buttons outlined with their numbers on
// the window's surface, drawn again after every redraw, while the picture
// area the game draws on keeps its own pixels.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"

namespace kl::test {
namespace {

constexpr Color kArea{255, 0, 255}, kOffArea{128, 128, 128}, kButton{0, 140, 255}, kWhite{255, 255, 255};

struct Outlined : ::testing::Test {
    TestGame g{1};
    GameWindow& w = g.w();
    void SetUp() override {
        auto area = [](int left, int top, int width, int height, int number, bool enabled) {
            auto a = std::make_shared<KLClickArea>();
            a->left = left, a->top = top, a->width = width, a->height = height;
            a->clicknum = number;
            a->enabled = enabled;
            return a;
        };
        g.card(1).ClickAreas.push_back(area(20, 10, 30, 40, 1, true));
        g.card(1).ClickAreas.push_back(area(100, 100, 20, 20, 7, false));
        g.card(1).NumButtons = 2;
        g.card(1).Buttons[1]->Caption = "One";
        g.card(1).Buttons[2]->Caption = "Two";
    }
    Color at(int x, int y) { return w.win.surface().color(x + 5, y + 5); }
};

TEST_F(Outlined, AreasAndButtonsAreOutlinedWithTheirNumbersOnTheSurfaceOnly) {
    g.game.showAreas = true;
    w.ChangeCard(1);
    // The outline's corners and edges, inside the area's own rectangle.
    EXPECT_EQ(at(20, 10), kArea);
    EXPECT_EQ(at(49, 49), kArea);
    EXPECT_EQ(at(49, 30), kArea);
    EXPECT_EQ(at(35, 30), kWhite);  // the inside shows the card
    EXPECT_EQ(at(100, 100), kOffArea);  // a disabled area, in grey
    // The number "1" on its label: a box in the outline's colour, the
    // digit in white (its top row is the middle one of its three columns).
    EXPECT_EQ(at(21, 11), kArea);
    EXPECT_EQ(at(21 + 1 + 1, 11 + 1), kWhite);
    EXPECT_EQ(at(21 + 1, 11 + 1), kArea);
    // The picture area the game draws on is as the card made it.
    ASSERT_TRUE(w.drawing.BlankPicture);
    EXPECT_EQ(w.drawing.BlankPicture->color(20, 10), kWhite);
    EXPECT_EQ(w.drawing.BlankPicture->color(100, 100), kWhite);
    // The buttons shown: a line one pixel around, the number below.
    for (int b = 0; b < 2; ++b) {
        const Rect r = w.win.button(b).geometry();
        EXPECT_EQ(w.win.surface().color(r.left - 1, r.top - 1), kButton) << b;
        EXPECT_EQ(w.win.surface().color(r.left + r.width, r.top + r.height), kButton) << b;
        EXPECT_EQ(w.win.surface().color(r.left, r.top + r.height + 1), kButton) << b;
    }
    const Rect hidden = w.win.button(3).geometry();  // hidden, where no other button lies
    EXPECT_NE(w.win.surface().color(hidden.left - 1, hidden.top - 1), kButton);

    // A sprite passing over an outline: the redraws copy the area over it,
    // and the outline comes back once the sprite has gone.
    auto s = PutSprite(g, 1, Solid(10, 10, Color{0, 0, 0}), 15, 5);
    w.DrawPicture();
    EXPECT_EQ(at(18, 8), (Color{0, 0, 0}));
    EXPECT_EQ(at(20, 10), kArea);  // drawn over the sprite too
    s->x = 150;
    w.drawing.screenchanges = 1;
    w.drawing.drawsmart = true;
    w.drawing.smartbounds[0] = 15, w.drawing.smartbounds[1] = 5, w.drawing.smartbounds[2] = 145, w.drawing.smartbounds[3] = 10;
    w.DrawPicture();
    EXPECT_EQ(at(18, 8), kWhite);
    EXPECT_EQ(at(20, 10), kArea);
    EXPECT_EQ(w.drawing.BlankPicture->color(20, 10), kWhite);
}

TEST_F(Outlined, NothingIsDrawnWithoutTheOption) {
    w.ChangeCard(1);
    EXPECT_EQ(at(20, 10), kWhite);
    EXPECT_EQ(at(100, 100), kWhite);
    const Rect r = w.win.button(0).geometry();
    EXPECT_NE(w.win.surface().color(r.left - 1, r.top - 1), kButton);
}

}  // namespace
}  // namespace kl::test
