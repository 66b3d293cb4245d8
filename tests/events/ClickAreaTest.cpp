// Presses on the card picture: the click-area state machine on CurrentCA
// and the claiming of presses.
#include <gtest/gtest.h>

#include "events/Support.h"

using namespace kl;

namespace {
// Card 1 is shown before a test adds its areas, so the tests rely on a press looking through the
// card's list as it stands at that moment. The order of the area calls matters, since the first
// enabled hit wins.
struct AreaGame : test::EventGame {
    // Areas in picture coordinates; the picture starts at window (5, 5).
    std::shared_ptr<KLClickArea> area(int l, int t, int w, int h, int num) {
        auto a = std::make_shared<KLClickArea>();
        a->left = l;
        a->top = t;
        a->width = w;
        a->height = h;
        a->enabled = true;
        a->clicknum = num;
        card(1).ClickAreas.push_back(a);
        return a;
    }
    AreaGame() { w().ChangeCard(1); }
};
}  // namespace

TEST(ClickAreas, PressOutsideThePictureAreaIsNotClaimed) {
    AreaGame g;
    int pw = g.w().PictureWidth, ph = g.w().PictureHeight;
    // Window 5 is picture 0, and like pw + 5 at the far side it is refused; 6 is the first
    // position claimed.
    EXPECT_FALSE(g.w().onMouseDown(5, 50));
    EXPECT_FALSE(g.w().onMouseDown(pw + 5, 50));
    EXPECT_FALSE(g.w().onMouseDown(50, 5));
    EXPECT_FALSE(g.w().onMouseDown(50, ph + 5));
    EXPECT_TRUE(g.w().onMouseDown(6, 6));  // the card's Mouse Down scripts run and the press is claimed
    test::TestGame none;
    EXPECT_FALSE(none.w().onMouseDown(50, 50));  // no card shown yet
}

TEST(ClickAreas, FirstEnabledHitIsPressedAndActsOnReleaseInside) {
    AreaGame g;
    auto off = g.area(0, 0, 100, 100, 1);
    off->enabled = false;
    auto first = g.area(10, 10, 50, 50, 2);
    auto second = g.area(0, 0, 100, 100, 3);
    // Window (30, 30) is picture (25, 25), inside all three areas: the disabled one is passed
    // over, and 2 wins over 3 because it was added earlier.
    g.events("down 30 30\n");
    EXPECT_EQ(g.w().events.CurrentCA, first);
    EXPECT_EQ(g.num("ClickNum"), std::nullopt);  // nothing acts before the release
    // Leaving the area during the drag does not give up the press; what decides is the place of
    // the release.
    g.events("drag 200 200\ndrag 30 30\nup 30 30\n");
    EXPECT_EQ(g.w().events.CurrentCA, nullptr);
    EXPECT_EQ(g.num("ClickNum"), 2);
}

TEST(ClickAreas, ReleaseOutsideThePressedAreaDoesNotAct) {
    AreaGame g;
    g.area(10, 10, 20, 20, 4);
    // The release at picture (95, 95) lies beyond the area's far edge at 30. Nothing acts, yet the
    // press has ended, so CurrentCA must be cleared here too.
    g.events("down 20 20\nup 100 100\n");
    EXPECT_EQ(g.num("ClickNum"), std::nullopt);
    EXPECT_EQ(g.w().events.CurrentCA, nullptr);
}

TEST(ClickAreas, EdgesAreOutsideAnArea) {
    AreaGame g;
    g.area(10, 10, 20, 20, 5);  // inside: picture x 11..29, window x 16..34
    // Each point lies exactly on one edge, with the other coordinate inside: 15 is 10 + 5, and 35
    // is 10 + 20 + 5.
    for (auto [x, y] : {std::pair{15, 20}, {35, 20}, {20, 15}, {20, 35}}) {
        g.w().onMouseDown(x, y);
        EXPECT_EQ(g.w().events.CurrentCA, nullptr) << x << "," << y;
    }
    g.w().onMouseDown(16, 16);
    EXPECT_NE(g.w().events.CurrentCA, nullptr);
}

TEST(ClickAreas, DoOnDownActsAtOnceAndLeavesThePressUnclaimed) {
    AreaGame g;
    auto a = g.area(0, 0, 100, 100, 6);
    // Acting on the press leaves nothing for a release to do, so no area is kept in CurrentCA and
    // onMouseDown returns false.
    a->DoOnDown = true;
    EXPECT_FALSE(g.w().onMouseDown(20, 20));
    EXPECT_EQ(g.num("ClickNum"), 6);
    EXPECT_EQ(g.w().events.CurrentCA, nullptr);
}

TEST(ClickAreas, CardChangeOnlyToAnExistingCard) {
    for (int target : {0, -1, 3, 2}) {
        AreaGame g;
        auto a = g.area(0, 0, 100, 100, 7);
        a->gotocard = target;
        g.events("click 20 20\n");
        EXPECT_EQ(g.w().card, target == 2 ? 2 : 1) << target;
        EXPECT_EQ(g.num("ClickNum"), 7);
    }
}

TEST(ClickAreas, MenuCommandsOfAreasAndButtons) {
    AreaGame g;
    g.game.settings.AboutTXT = "About";
    auto about = g.area(0, 0, 50, 50, 8);
    about->dothemenu = true;
    about->domenu = 4;
    g.events("click 20 20\n");
    EXPECT_TRUE(g.platform.aboutBox().visible());
    // This area starts at 60, clear of the first one, which ends at 50; window 80 is picture 75
    // and hits it alone. Its gotocard names a card that exists, so staying on card 1 shows that
    // the ended game stops the change.
    auto quit = g.area(60, 60, 50, 50, 9);
    quit->dothemenu = true;
    quit->domenu = 3;
    quit->gotocard = 2;
    g.events("click 80 80\n");
    EXPECT_FALSE(g.game.Running);
    EXPECT_EQ(g.w().card, 1);  // the game ended: no card change
    EXPECT_TRUE(g.platform.quitRequested());
}

TEST(Buttons, ClickOnAVisibleButtonActsAndSetsNoVariable) {
    test::EventGame g;
    // The card counts its buttons from 1 and the window from 0, so Buttons[1] is button(0). The
    // "button 2" event counts from 1 as well.
    g.card(1).NumButtons = 2;
    g.card(1).Buttons[2]->Caption = "Go";
    g.card(1).Buttons[2]->GoToCard = 2;
    g.card(1).Buttons[1]->Caption = "Stay";
    g.card(1).Buttons[1]->GoToCard = 9;  // beyond the last card: ignored
    g.w().ChangeCard(1);
    Rect stay = g.w().win.button(0).geometry();
    g.events("click " + std::to_string(stay.left + 3) + " " + std::to_string(stay.top + 3) + "\n");
    EXPECT_EQ(g.w().card, 1);
    Rect go = g.w().win.button(1).geometry();
    ASSERT_TRUE(g.w().win.button(1).visible());
    g.events("down " + std::to_string(go.left + 3) + " " + std::to_string(go.top + 3) + "\nup 1 1\n");
    EXPECT_EQ(g.w().card, 1);  // released away from the button
    g.events("button 2\n");
    EXPECT_EQ(g.w().card, 2);
    EXPECT_EQ(g.num("ClickNum"), std::nullopt);
}

TEST(ClickAreas, PressedAreaShowsInvertedWhileTheMouseIsOverIt) {
    AreaGame g;
    auto a = g.area(10, 10, 40, 40, 1);
    a->Invert = true;
    // The surface is held by reference, so each later pixel call reads the picture as last drawn.
    Picture& s = g.platform.window().surface();
    uint32_t before = s.pixel(30, 30);
    g.events("down 30 30\n");
    uint32_t pressed = s.pixel(30, 30);
    EXPECT_NE(pressed, before);
    g.events("drag 200 200\n");
    EXPECT_EQ(s.pixel(30, 30), before);
    g.events("drag 31 31\n");
    EXPECT_EQ(s.pixel(30, 30), pressed);
    g.events("up 31 31\n");
    EXPECT_EQ(s.pixel(30, 30), before);
}

TEST(Menus, EditItemsFollowTheGameField) {
    AreaGame g;
    g.w().SetUpMenus();
    MenuBar& bar = g.platform.menuBar();
    bar.refresh();
    EXPECT_FALSE(bar.item("EditPaste")->enabled());  // read-only
    EXPECT_FALSE(bar.item("EditCut")->enabled());
    EXPECT_TRUE(bar.item("EditSelectAll")->enabled());
    EXPECT_FALSE(bar.item("EditUndo")->enabled());
    EXPECT_FALSE(bar.item("FileClose")->enabled());
    g.command("INPUT");
    g.events("type abc\n");
    // Two characters are selected before the refresh, so Cut and Copy are judged with something to
    // act on.
    g.w().win.field().setSelection(1, 2);
    bar.refresh();
    EXPECT_TRUE(bar.item("EditPaste")->enabled());
    EXPECT_TRUE(bar.item("EditCut")->enabled());
    EXPECT_TRUE(bar.item("EditCopy")->enabled());
}
