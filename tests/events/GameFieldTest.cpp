// The game field during input: the prompt before EditFix cannot be changed
// by any edit, and Return or Enter hands the typed text over.
#include <gtest/gtest.h>

#include "events/Support.h"

using namespace kl;

namespace {
struct InputGame : test::EventGame {
    InputGame() {
        card(1).Text = "Name: ";
        w().ChangeCard(1);
        EXPECT_EQ(command("INPUT"), Flow::Next);
    }
};
}  // namespace

TEST(GameField, InputProtectsThePromptAgainstEveryEdit) {
    InputGame g;
    EXPECT_FALSE(g.field().readOnly());
    EXPECT_EQ(g.w().fieldGuard.EditFix, 6);
    EXPECT_EQ(g.field().selStart(), 6);
    g.events("type Al\nkey backspace\nkey backspace\nkey backspace\n");
    EXPECT_EQ(g.field().text(), "Name: ");  // Backspace at the edge is dropped
    g.events("type Bob\n");
    g.w().win.field().setSelection(2, 6);  // a selection from inside the prompt into the input
    EXPECT_EQ(g.field().selStart(), 6);
    EXPECT_EQ(g.field().selLength(), 2);  // it keeps its end and loses its protected part
    g.events("key delete\n");
    EXPECT_EQ(g.field().text(), "Name: b");
    // The insertion point put inside the prompt goes back to where it last was in the input.
    g.events("key right\n");
    g.w().win.field().setSelection(1, 0);
    EXPECT_EQ(g.field().selStart(), 7);
    g.events("key left\nkey left\nkey left\n");
    EXPECT_EQ(g.field().selStart(), 6);
}

TEST(GameField, PasteCutAndDropOverThePromptAreUndone) {
    InputGame g;
    g.events("type xy\n");
    g.platform.clipboard() = "PASTED";
    g.w().SetUpMenus();
    // A change of the prompt's text (a drop, a paste by the toolkit) is put back.
    g.platform.window().headlessField().setStyledText("Nope: xy", {});
    EXPECT_EQ(g.field().text(), "Name: xy");
    EXPECT_EQ(g.field().selStart(), g.w().fieldGuard.LastGoodEditableSelStart);
    g.events("menu EditSelectAll\n");
    EXPECT_EQ(g.field().selStart(), 6);
    EXPECT_EQ(g.field().selLength(), 2);
    g.events("menu EditPaste\n");
    EXPECT_EQ(g.field().text(), "Name: PASTED");
    g.events("menu EditSelectAll\nmenu EditCut\n");
    EXPECT_EQ(g.field().text(), "Name: ");
    EXPECT_EQ(g.platform.clipboard(), "PASTED");
}

TEST(GameField, ReturnOrEnterEndsTheInput) {
    for (const char* key : {"return", "enter"}) {
        InputGame g;
        g.events(std::string("type Ann\nkey ") + key + "\n");
        EXPECT_EQ(g.str("INPUT$"), "Ann");
        EXPECT_EQ(g.field().text(), "Name: Ann\r");
        EXPECT_TRUE(g.field().readOnly());
    }
    InputGame empty;
    empty.events("key return\n");
    EXPECT_EQ(empty.str("INPUT$"), "");
    EXPECT_EQ(empty.field().text(), "Name: \r");
}

TEST(GameField, LongInputsAndMixedCharactersKeepTheirPositions) {
    // 20,000 keys: each costs the same at any length of the text typed so far.
    InputGame g;
    std::string typed;
    for (int i = 0; i < 20000; ++i) typed += char('a' + i % 26);
    g.events("type " + typed + "\n");
    EXPECT_EQ(g.field().selStart(), 6 + 20000);
    // Characters of several bytes, stray bytes and deletions between them.
    g.events("type \xC3\xA9\xE2\x82\xAC!\nkey backspace\nkey backspace\nkey left\nkey backspace\n");
    EXPECT_EQ(g.field().selStart(), 6 + 19999);
    g.w().win.field().insertText("\xA9");  // a stray continuation byte: a character of its own
    EXPECT_EQ(g.field().selStart(), 6 + 20000);
    g.w().win.field().insertText("x");
    g.events("key return\n");
    EXPECT_EQ(g.str("INPUT$"), typed.substr(0, 19999) + "\xA9x\xC3\xA9");
}

TEST(GameField, SelectAllSelectsOnlyTheInputWhileEditable) {
    InputGame g;
    g.w().SetUpMenus();
    g.events("type abc\nmenu EditSelectAll\n");
    EXPECT_EQ(g.field().selStart(), 6);
    EXPECT_EQ(g.field().selLength(), 3);
    g.events("key return\nmenu EditSelectAll\n");
    EXPECT_EQ(g.field().selStart(), 0);
    EXPECT_EQ(g.field().selLength(), 10);
}

TEST(GameField, ReadOnlyKeysAreKeyDownEventsAndASecondInputMovesTheStart) {
    InputGame g;
    g.events("type ab\n");
    EXPECT_EQ(g.command("INPUT"), Flow::Next);
    EXPECT_EQ(g.w().fieldGuard.EditFix, 8);
    g.events("key backspace\n");
    EXPECT_EQ(g.field().text(), "Name: ab");
    g.w().ChangeCard(2);  // a card change ends the input without running it
    EXPECT_TRUE(g.field().readOnly());
    EXPECT_EQ(g.str("INPUT$"), std::nullopt);
    g.events("key q\n");
    EXPECT_EQ(g.str("KEY$"), "q");
    EXPECT_EQ(g.field().text(), "");
}

TEST(GameField, KeysBeforeTheFirstCardLeaveKeyUnchanged) {
    test::EventGame g;
    g.events("key x\n");
    EXPECT_EQ(g.str("KEY$"), std::nullopt);
    EXPECT_FALSE(g.w().onKeyDown("x"));
    g.w().ChangeCard(1);
    g.events("key up\n");
    EXPECT_EQ(g.str("KEY$"), "\x1e");
}
