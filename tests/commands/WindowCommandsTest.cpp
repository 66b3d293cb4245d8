// The window, field and button commands on the headless window: their
// effects, the button number check, and a press that runs a button's action.
#include <gtest/gtest.h>

#include <functional>

#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;

namespace {

// Two cards; card 1 shows three buttons, card 2 one.
struct WindowGame : test::TestGame {
    // Captions and counts go on the cards before ChangeCard, because entering a card is what loads
    // them into the window's buttons. The field starts as "abc" with its first character selected,
    // so a test can tell whether a command moved the selection.
    WindowGame() : TestGame(2) {
        card(1).NumButtons = 3;
        card(2).NumButtons = 1;
        // A card's button list is used from index 1, matching the numbers in scripts.
        for (int b = 1; b <= 3; ++b) card(1).Buttons[size_t(b)]->Caption = "B" + std::to_string(b);
        w().ChangeCard(1);
        w().win.field().setText("abc");
        w().win.field().setSelection(0, 1);
    }
    HeadlessWindow& hw() { return platform.window(); }
    HeadlessTextField& field() { return platform.window().headlessField(); }
    // Scripts number buttons from 1 and the window from 0, hence the shift.
    PushButton& button(int n) { return platform.window().button(n - 1); }
};

}  // namespace

TEST(WindowCommands, EffectsOnTheWindowFieldAndButtons) {
    struct Case {
        const char* script;
        std::function<void(WindowGame&)> check;
    };
    const Case cases[] = {
        {"MOVEWINDOW 40 | 55.9", [](WindowGame& g) {
             EXPECT_EQ(g.hw().geometry().left, 40);
             // Fractions are cut, not rounded: 55.9 becomes 55.
             EXPECT_EQ(g.hw().geometry().top, 55);
         }},
        {"SETWINDOWTITLE \"Hi \" + \"there\"", [](WindowGame& g) { EXPECT_EQ(g.hw().title(), "Hi there"); }},
        {"SETFIELDSIZE 18.7", [](WindowGame& g) { EXPECT_EQ(g.field().selectionStyle().size, 18); }},
        {"SETFIELDFONT \"Ti\" + \"mes\"", [](WindowGame& g) { EXPECT_EQ(g.field().selectionFont(), "Times"); }},
        {"SETFIELDCOLOR 255 | 128 | 0", [](WindowGame& g) {
             EXPECT_EQ(g.field().selectionStyle().color(), (Color{255, 128, 0}));
         }},
        {"SETFIELDBOLD 1", [](WindowGame& g) { EXPECT_EQ(g.field().selectionStyle().style, StyleRun::Bold); }},
        {"SETFIELDBOLD 1\nPRINT \"x\"", [](WindowGame& g) {
             // PRINT adds its text and a carriage return at the end of the field, leaving the
             // selected "a" in place.
             EXPECT_EQ(g.field().text(), "abcx\r");
             EXPECT_EQ(g.field().selectionStyle().style, StyleRun::Bold);  // PRINT keeps the waiting style
         }},
        {"SETFIELDBOLD 1\nSETFIELDBOLD 2", [](WindowGame& g) { EXPECT_EQ(g.field().selectionStyle().style, 0); }},
        {"SETFIELDCONDENSE 1.9", [](WindowGame& g) {
             // The number is cut to a whole one first, so 1.9 counts as 1 and turns the style on.
             EXPECT_EQ(g.field().selectionStyle().style, StyleRun::Condensed);
         }},
        {"SETFIELDITALIC 1\nSETFIELDUNDERLINE 1\nSETFIELDITALIC -1", [](WindowGame& g) {
             // Only 1 turns a style on. The -1 clears italic and leaves underline, so the styles
             // are switched independently.
             EXPECT_EQ(g.field().selectionStyle().style, StyleRun::Underline);
         }},
        {"SETBUTTONVISIBLE 2 | 0", [](WindowGame& g) { EXPECT_FALSE(g.button(2).visible()); }},
        {"SETBUTTONVISIBLE 2 | 2", [](WindowGame& g) { EXPECT_FALSE(g.button(2).visible()); }},
        {"SETBUTTONVISIBLE 2 | 0\nSETBUTTONVISIBLE 2 | 1", [](WindowGame& g) { EXPECT_TRUE(g.button(2).visible()); }},
        {"SETBUTTONENABLED 1 | 0", [](WindowGame& g) {
             EXPECT_FALSE(g.button(1).enabled());
             EXPECT_TRUE(g.button(2).enabled());
         }},
        {"SETBUTTONCAPTION 3.8 | \"Go\" + \"!\"", [](WindowGame& g) { EXPECT_EQ(g.button(3).caption(), "Go!"); }},
        {"SETBUTTONBOLD 1 | 1\nSETBUTTONITALIC 2 | 1\nSETBUTTONUNDERLINE 3 | 1", [](WindowGame& g) {
             EXPECT_TRUE(g.button(1).bold());
             EXPECT_TRUE(g.button(2).italic());
             EXPECT_TRUE(g.button(3).underline());
             // Checks that a style given to one button did not spill onto its neighbours.
             EXPECT_FALSE(g.button(1).italic() || g.button(2).underline() || g.button(3).bold());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Styles and button states last within a game, so sharing one would let an earlier case
        // influence a later check.
        WindowGame g;
        g.run(c.script);
        EXPECT_EQ(g.lastError(), "");
        c.check(g);
    }
}

TEST(WindowCommands, FieldStyleGoesToTheInsertionPointAtTheEnd) {
    const char* scripts[] = {"SETFIELDSIZE 9", "SETFIELDFONT \"Geneva\"", "SETFIELDCOLOR 1 | 2 | 3",
                             "SETFIELDBOLD 1", "SETFIELDCONDENSE 0", "SETFIELDITALIC 1", "SETFIELDUNDERLINE 1"};
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        WindowGame g;
        g.run(s);
        // Position 3 is the end of "abc". The fixture selected characters 0 to 1, so the command
        // itself must have moved the selection, even when it turns a style off.
        EXPECT_EQ(g.field().selStart(), 3);
        EXPECT_EQ(g.field().selLength(), 0);
        EXPECT_EQ(g.field().text(), "abc");
    }
}

TEST(WindowCommands, ButtonNumberOutsideTheCardsButtonsIsReportedAndEndsTheRun) {
    const char* scripts[] = {"SETBUTTONVISIBLE 0 | 1", "SETBUTTONENABLED 4 | 1", "PUSHBUTTON 8",
                             "SETBUTTONCAPTION -2.5 | \"x\"", "SETBUTTONBOLD 9 | 1", "SETBUTTONITALIC 0 | 1",
                             "SETBUTTONUNDERLINE 4 | 1"};
    // Expected numbers, matched to the scripts by index, so both lists must keep the same order
    // and length. The -2.5 is reported as -2 because the fraction is cut toward zero.
    const char* numbers[] = {"0", "4", "8", "-2", "9", "0", "4"};
    for (size_t i = 0; i < std::size(scripts); ++i) {
        SCOPED_TRACE(scripts[i]);
        WindowGame g;
        // The extra line sets L$ only if the script carries on after the error; the check for no
        // value below relies on that.
        g.run(std::string(scripts[i]) + "\nLETS L$ = \"went on\"", "Where");
        ASSERT_EQ(g.observer.errors.size(), 1u);
        EXPECT_EQ(g.observer.errors[0].message, std::string("Invalid button number: ") + numbers[i]);
        EXPECT_EQ(g.observer.errors[0].location, "Where");
        EXPECT_EQ(g.observer.errors[0].statement, test::Script(scripts[i]));
        EXPECT_EQ(g.str("L$"), std::nullopt);
        // The number is checked before anything is applied, so all three buttons must still be as
        // the fixture left them.
        for (int b = 1; b <= 3; ++b) {
            EXPECT_TRUE(g.button(b).visible() && g.button(b).enabled());
            EXPECT_FALSE(g.button(b).bold() || g.button(b).italic() || g.button(b).underline());
            EXPECT_EQ(g.button(b).caption(), "B" + std::to_string(b));
        }
    }
    // The count is the current card's: card 2 has one button.
    WindowGame g;
    // Button 2 is valid on card 1, so the error below can only come from counting card 2's
    // buttons.
    g.w().ChangeCard(2);
    g.run("SETBUTTONVISIBLE 2 | 1");
    EXPECT_EQ(g.lastError(), "Invalid button number: 2");
}

TEST(WindowCommands, ButtonChangesLastUntilTheNextCardChange) {
    WindowGame g;
    g.run("SETBUTTONCAPTION 1 | \"Changed\"\nSETBUTTONVISIBLE 2 | 0");
    // Leaving and returning loads the buttons again from the card, whose own caption and
    // visibility the commands did not alter.
    g.w().ChangeCard(2);
    g.w().ChangeCard(1);
    EXPECT_EQ(g.button(1).caption(), "B1");
    EXPECT_TRUE(g.button(2).visible());
}

TEST(WindowCommands, PushButtonRunsTheButtonsWholeActionBeforeTheNextLine) {
    WindowGame g;
    auto& b = *g.card(1).Buttons[2];
    // The text after GOTOCARD shows that changing card does not cut the button's script short.
    b.Script = test::Script("LETS L$ = L$ + \"script,\"\nGOTOCARD 2\nLETS L$ = L$ + \"after goto,\"");
    // The button's own destination is applied after its script has finished, so it overrides the
    // script's move to card 2.
    b.GoToCard = 1;
    g.w().engine.vars->strvars.Set("L$", "");
    // 2.6 is cut to button 2. The call returns only when the whole action is done, so "next line,"
    // comes last in L$.
    g.run("PUSHBUTTON 2.6\nLETS L$ = L$ + \"next line,\"");
    EXPECT_EQ(g.lastError(), "");
    EXPECT_EQ(g.str("L$"), "script,after goto,next line,");
    // The first 1 is the fixture's own entry to the card.
    EXPECT_EQ(g.observer.cards, (std::vector<int>{1, 2, 1}));  // the script's change, then the button's
    EXPECT_EQ(g.w().card, 1);
}
