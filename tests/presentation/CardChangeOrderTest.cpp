// The order of the card change, seen by scripts that record what they find.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"
#include "script/VariableStores.h"

namespace kl::test {
namespace {

class ChangeOrder : public ::testing::Test {
protected:
    TestGame g{3};
    GameWindow& w = g.w();
    std::optional<double> num(const std::string& name) { return g.num(name); }
    std::optional<std::string> str(const std::string& name) { return g.str(name); }
};

TEST_F(ChangeOrder, CloseScriptSeesTheOldCardAndOpenScriptTheNewOne) {
    g.card(1).Scripts[kCardClose] = Script("LETN closedon = CURRENTCARD\nLETN recentatclose = RecentCard");
    g.card(2).Text = "Second card";
    g.card(2).Scripts[kCardOpen] =
        Script("LETN openedon = CURRENTCARD\nLETN recentatopen = RecentCard\nPRINT \" seen\"");
    w.ChangeCard(1);
    w.ChangeCard(2);
    EXPECT_EQ(num("closedon"), 1);
    EXPECT_EQ(num("recentatclose"), 1);  // RecentCard is set before the close script
    EXPECT_EQ(num("openedon"), 2);
    EXPECT_EQ(num("recentatopen"), 1);
    // The card's text was in the field before its open script printed.
    EXPECT_EQ(w.win.field().text().rfind("Second card", 0), 0u) << w.win.field().text();
    EXPECT_NE(w.win.field().text().find("seen"), std::string::npos);
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST_F(ChangeOrder, OpenScriptRunsAfterTheCardIsDrawn) {
    g.card(2).BGColor = {255, 0, 0};
    g.card(2).Scripts[kCardOpen] = Script("QUIT");
    w.ChangeCard(1);
    w.ChangeCard(2);
    // The open script ended the game, but the card had been shown by then.
    EXPECT_FALSE(g.game.Running);
    EXPECT_EQ(g.platform.window().surface().color(50, 50), (Color{255, 0, 0}));
}

TEST_F(ChangeOrder, CloseScriptThatEndsTheGameStopsTheChange) {
    g.card(1).Text = "first";
    g.card(1).Scripts[kCardClose] = Script("QUIT");
    g.card(2).Text = "second";
    g.card(2).Scripts[kCardOpen] = Script("LETN opened = 1");
    w.ChangeCard(1);
    w.ChangeCard(2);
    EXPECT_EQ(w.card, 1);
    EXPECT_EQ(w.win.field().text(), "first");
    EXPECT_EQ(num("opened"), std::nullopt);
    EXPECT_EQ(g.observer.cards, (std::vector<int>{1}));
}

TEST_F(ChangeOrder, FirstCardsOpenScriptWaitsForTheStartUpTimer) {
    g.game.GlobalScripts[kGlobalOpenGame] = Script("LETS order$ = order$ + \"game \"");
    g.card(1).Scripts[kCardOpen] = Script("LETS order$ = order$ + \"card \"");
    w.ChangeCard(1);
    EXPECT_EQ(str("order$"), std::nullopt);  // nothing has run yet
    g.platform.advanceTicks(1);
    EXPECT_EQ(str("order$"), "game card ");
    // A later change runs the open script at once.
    w.ChangeCard(1);
    EXPECT_EQ(str("order$"), "game card card ");
}

// A close script that changes cards runs itself again (the card being left
// is still the current card): the nesting ends in an error, not a crash.
TEST_F(ChangeOrder, CloseScriptChangingCardsEndsInAnErrorReport) {
    g.card(1).Scripts[kCardClose] = Script("GOTOCARD 3");
    w.ChangeCard(1);
    w.ChangeCard(2);
    EXPECT_FALSE(g.game.Running);
    ASSERT_FALSE(g.observer.errors.empty());
    EXPECT_NE(g.lastError().find("StackOverflowException"), std::string::npos) << g.lastError();
}

}  // namespace
}  // namespace kl::test
