// The card change as a user and a script can observe it without scripts
// running: what it sets, draws and arms, and how it fails.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"
#include "script/VariableStores.h"

namespace kl::test {
namespace {

constexpr Color kGrey{98, 98, 98}, kRed{255, 0, 0}, kBlue{0, 0, 255};

class CardChange : public ::testing::Test {
protected:
    TestGame g{3};
    GameWindow& w = g.w();
    HeadlessWindow& win = g.platform.window();
    double* recent() { return w.engine.vars->numvars.Find("recentcard"); }
};

// The alert messages of the transcript, in order.
bool Alerted(HeadlessPlatform& p, const std::string& message) {
    for (const Json& a : p.transcript().ofType("alert"))
        if (a.value("message", "").find(message) != std::string::npos) return true;
    return false;
}

TEST_F(CardChange, FirstChangeArmsTheStartUpTimerAndSetsNoRecentCard) {
    EXPECT_EQ(w.CurrentCard(), nullptr);
    w.ChangeCard(2);
    EXPECT_EQ(w.card, 2);
    EXPECT_EQ(w.CurrentCard().get(), &g.card(2));
    EXPECT_EQ(w.timers.ScriptTimer.mode(), 1);
    EXPECT_EQ(w.timers.ScriptTimer.period(), 1);
    EXPECT_EQ(recent(), nullptr);
    EXPECT_TRUE(win.visible());
    EXPECT_EQ(g.observer.cards, (std::vector<int>{2}));
}

TEST_F(CardChange, LaterChangesSetRecentCardAndDoNotArmTheTimer) {
    w.ChangeCard(2);
    w.timers.ScriptTimer.setMode(0);
    w.ChangeCard(3);
    ASSERT_NE(recent(), nullptr);
    EXPECT_EQ(*recent(), 2);
    EXPECT_EQ(w.timers.ScriptTimer.mode(), 0);
    w.ChangeCard(3);  // the card already shown is laid out again
    EXPECT_EQ(*recent(), 3);
    EXPECT_EQ(g.observer.cards, (std::vector<int>{2, 3, 3}));
}

TEST_F(CardChange, InvalidCardShowsTheAlertAndEndsTheGame) {
    for (int n : {0, 4}) {
        TestGame t(3);
        t.w().ChangeCard(1);
        t.w().ChangeCard(n);
        EXPECT_EQ(t.w().card, 1);  // the window keeps its card
        EXPECT_FALSE(t.game.Running);
        EXPECT_TRUE(t.platform.quitRequested());
        EXPECT_EQ(t.platform.exitStatus(), 1);
        EXPECT_TRUE(Alerted(t.platform, "Invalid card passed to GameWindow.ChangeCard: " + std::to_string(n)));
    }
}

TEST_F(CardChange, FieldGetsTheTextAtTheStartAndBecomesReadOnly) {
    g.card(1).Text = "Hello\rworld";
    win.field().setReadOnly(false);
    win.field().setText("old text that is longer");
    win.field().setSelection(5, 3);
    w.fieldGuard.EditFix = 7;
    w.ChangeCard(1);
    EXPECT_EQ(win.field().text(), "Hello\rworld");
    EXPECT_EQ(win.field().selStart(), 0);
    EXPECT_EQ(win.field().selLength(), 0);
    EXPECT_TRUE(win.field().readOnly());
    EXPECT_EQ(w.fieldGuard.EditFix, 0);
}

TEST_F(CardChange, WideCardHidesTheFieldAndNeedsANewOffScreenPicture) {
    g.card(2).WidePicture = true;
    g.card(2).Text = "not shown";
    w.ChangeCard(1);
    PicturePtr normal = w.drawing.BlankPicture;
    w.ChangeCard(3);
    EXPECT_EQ(w.drawing.BlankPicture, normal);  // two normal cards keep it
    w.ChangeCard(2);
    EXPECT_NE(w.drawing.BlankPicture, normal);
    EXPECT_EQ(w.drawing.BlankPicture->width(), 540);
    EXPECT_EQ(win.field().text(), "");  // card 3's text stays; it had none
    EXPECT_EQ(win.field().geometry().top, -500);
    w.ChangeCard(1);
    EXPECT_EQ(win.field().geometry().top, 6);
    EXPECT_TRUE(win.field().visible());
    EXPECT_TRUE(win.field().enabled());
}

TEST_F(CardChange, FramesAreGreyOrInTheBackgroundColour) {
    g.card(1).BGColor = kRed;
    g.card(1).FramePict = true;
    g.card(2).BGColor = kBlue;
    g.card(2).FrameTxt = true;
    g.card(3).WidePicture = true;
    g.card(3).FramePict = true;
    Picture& s = win.surface();
    w.ChangeCard(1);
    EXPECT_EQ(s.color(4, 4), kGrey);
    EXPECT_EQ(s.color(272, 100), kGrey);   // right edge of the picture frame
    EXPECT_EQ(s.color(277, 4), kRed);      // the field frame in the background colour
    EXPECT_EQ(s.color(278, 5), Color::white());
    EXPECT_EQ(s.color(275, 100), kRed);    // the gap between the frames
    EXPECT_EQ(win.backgroundColor(), kRed);
    w.ChangeCard(2);
    EXPECT_EQ(s.color(4, 4), kBlue);       // the old grey frame is erased
    EXPECT_EQ(s.color(277, 4), kGrey);
    EXPECT_EQ(s.color(545, 296), kGrey);
    w.ChangeCard(3);
    EXPECT_EQ(s.color(4, 4), kGrey);
    EXPECT_EQ(s.color(545, 296), kGrey);   // one frame round the wide picture
    EXPECT_EQ(s.color(275, 4), kGrey);
}

TEST_F(CardChange, LeavingAWideCardLeavesNothingOfItsPictureBesideTheFrames) {
    g.card(2).WidePicture = true;
    g.card(2).Picture = std::make_shared<Picture>(540, 291);
    g.card(2).Picture->fillAll(kRed);
    Picture& s = win.surface();
    w.ChangeCard(1);
    w.ChangeCard(2);
    EXPECT_EQ(s.color(400, 295), kRed);
    w.ChangeCard(1);
    // Row 295 beside the field lies between the field's white frame and the grey one.
    EXPECT_EQ(s.color(400, 295), win.backgroundColor());
    EXPECT_EQ(s.color(280, 295), win.backgroundColor());
}

TEST_F(CardChange, ButtonsShowTheirRecords) {
    g.card(1).NumButtons = 3;
    KLButton& b = *g.card(1).Buttons[2];
    b.Caption = "Go on";
    b.Bold = true;
    b.Enabled = false;
    g.card(1).Buttons[1]->Caption = " ";  // a single space hides the button
    g.card(1).Buttons[3]->Caption = "Stop";
    w.ChangeCard(1);
    EXPECT_FALSE(win.button(0).visible());
    EXPECT_TRUE(win.button(1).visible());
    EXPECT_EQ(win.button(1).caption(), "Go on");
    EXPECT_TRUE(win.button(1).bold());
    EXPECT_FALSE(win.button(1).enabled());
    EXPECT_EQ(win.button(2).geometry().left, 350);
    EXPECT_FALSE(win.button(3).visible());
}

TEST_F(CardChange, LeftPictureKeepsItsPixelsThroughTheRoundTrip) {
    g.card(1).Picture = Gradient(30, 20);
    Picture before = *g.card(1).Picture;
    w.ChangeCard(1);
    w.ChangeCard(2);
    ASSERT_TRUE(g.card(1).Picture);
    EXPECT_EQ(g.card(1).Picture->pixels(), before.pixels());
}

TEST_F(CardChange, NoMemoryForTheOffScreenPictureQuitsAndDrawsNothing) {
    w.ChangeCard(1);
    Picture before = win.surface();
    // An area too large to make.
    w.PictureWidth = 100000;
    w.PictureHeight = 100000;
    w.MakeNewScrap();
    EXPECT_FALSE(w.drawing.BlankPicture);
    EXPECT_FALSE(g.game.Running);
    EXPECT_TRUE(g.platform.quitRequested());
    EXPECT_TRUE(Alerted(g.platform, "This application has run out of memory and must now quit."));
    g.game.Running = true;  // even so, nothing is drawn from the missing picture
    w.DrawPicture();
    EXPECT_TRUE(win.surface() == before);
}

}  // namespace
}  // namespace kl::test
