// TEXTWINDOW on the headless platform: opening, updating in place, the
// three- and four-unit forms, centring, File Close, the transcript and the
// state record.
#include <gtest/gtest.h>

#include "automation/StateDump.h"
#include "base/Menus.h"
#include "support/TestGame.h"

using namespace kl;

namespace {

// Runs TEXTWINDOW scripts on a headless game and checks the window they leave behind, the
// transcript records they write and the state dump. Each test case builds its own TextWindowGame,
// so no window, size or record carries over from one to the next. The constructor sets a 1000 x
// 801 screen before it shows card 1, and Centred repeats those two numbers, so both places must
// change together.
struct TextWindowGame : test::TestGame {
    TextWindowGame() {
        platform.setMainScreen({0, 0, 1000, 801});
        w().ChangeCard(1);
    }
    HeadlessTextWindow& tw() { return platform.headlessTextWindow(); }
    std::vector<Json> records() { return platform.transcript().ofType("textwindow"); }
};

// The halves are taken in floating point and cut toward zero only at the end, which the odd screen
// height brings out: a height of 250 gives 400.5 - 125 = 275.5, so a top of 275. A window taller
// than the screen gets a negative top, -15599 for a height of 32000.
Rect Centred(int w, int h) { return {int(1000 / 2.0 - w / 2.0), int(801 / 2.0 - h / 2.0), w, h}; }

}  // namespace

TEST(TextWindow, OpensAtTheDefaultSizeCentred) {
    TextWindowGame g;
    EXPECT_FALSE(g.tw().isOpen());
    g.run("TEXTWINDOW \"Rules\" | \"Line 1\" + CHR$(13) + \"Line 2\"");
    EXPECT_EQ(g.lastError(), "");
    EXPECT_TRUE(g.tw().isOpen());
    EXPECT_EQ(g.tw().title(), "Rules");
    EXPECT_EQ(g.tw().text(), "Line 1\rLine 2");
    EXPECT_EQ(g.tw().geometry(), Centred(400, 250));
    ASSERT_EQ(g.records().size(), 1u);
    const Json r = g.records()[0];
    // The time is copied from the record itself, so the comparison leaves it open but still fails
    // on an extra, missing or different field.
    EXPECT_EQ(r, (Json{{"t", r["t"]}, {"type", "textwindow"}, {"title", "Rules"}, {"text", "Line 1\rLine 2"},
                       {"width", 400}, {"height", 250}}));
}

TEST(TextWindow, SizeFormsAndUpdatesInPlace) {
    struct Case {
        const char* second;
        Rect geometry;
    } cases[] = {
        {"TEXTWINDOW \"B\" | \"two\"", Centred(300, 200)},                 // keeps its size
        {"TEXTWINDOW \"B\" | \"two\" | 500", Centred(300, 200)},           // three units: keeps it
        {"TEXTWINDOW \"B\" | \"two\" | 500 | 120 | 9", Centred(300, 200)}, // five units: keeps it
        {"TEXTWINDOW \"B\" | \"two\" | 500 | 120.7", Centred(500, 120)},
        {"TEXTWINDOW \"B\" | \"two\" | 10 | 99999", Centred(64, 32000)},   // held to the window's limits
    };
    for (const auto& c : cases) {
        TextWindowGame g;
        g.run("TEXTWINDOW \"A\" | \"one\" | 300 | 200");
        ASSERT_EQ(g.tw().geometry(), Centred(300, 200));
        // Without this step the isActive check below would pass even if the second command left
        // the window behind.
        g.platform.headlessTextWindow().setActive(false);  // another window came to the front
        g.run(c.second);
        EXPECT_EQ(g.lastError(), "") << c.second;
        EXPECT_EQ(g.tw().title(), "B") << c.second;
        EXPECT_EQ(g.tw().text(), "two") << c.second;
        EXPECT_EQ(g.tw().geometry(), c.geometry) << c.second;
        EXPECT_TRUE(g.tw().isActive()) << c.second;
        EXPECT_EQ(g.records().size(), 2u) << c.second;
    }
}

TEST(TextWindow, FileCloseClosesItAndTheNextIsFresh) {
    TextWindowGame g;
    g.w().SetUpMenus();
    MenuBar& bar = g.platform.menuBar();
    ASSERT_NE(bar.item("FileClose"), nullptr);
    bar.refresh();
    EXPECT_FALSE(bar.item("FileClose")->enabled());
    g.run("TEXTWINDOW \"A\" | \"one\" | 300 | 200");
    bar.refresh();
    EXPECT_TRUE(bar.item("FileClose")->enabled());
    g.tw().setActive(false);  // behind the game window: Close is not its
    EXPECT_EQ(bar.choose("FileClose"), MenuBar::Choice::Unavailable);
    EXPECT_TRUE(g.tw().isOpen());
    g.tw().setActive(true);
    EXPECT_EQ(bar.choose("FileClose"), MenuBar::Choice::Handled);
    EXPECT_FALSE(g.tw().isOpen());
    EXPECT_TRUE(g.game.Running);
    bar.refresh();
    EXPECT_FALSE(bar.item("FileClose")->enabled());
    g.run("TEXTWINDOW \"C\" | \"three\"");
    // The 300 x 200 of the closed window is not carried over; only an open window keeps its size.
    EXPECT_EQ(g.tw().geometry(), Centred(400, 250));
}

TEST(TextWindow, StateRecordShowsItOnceUsed) {
    TextWindowGame g;
    EXPECT_FALSE(DumpState(g.game).contains("textwindow"));
    g.run("TEXTWINDOW \"A\" | \"one\" | 300 | 200");
    EXPECT_EQ(DumpState(g.game)["textwindow"],
              (Json{{"open", true}, {"title", "A"}, {"text", "one"}, {"width", 300}, {"height", 200}}));
    g.tw().close();
    // Closing keeps the title and text in the record but puts the size back to the default.
    EXPECT_EQ(DumpState(g.game)["textwindow"],
              (Json{{"open", false}, {"title", "A"}, {"text", "one"}, {"width", 400}, {"height", 250}}));
}

TEST(TextWindow, AFailedArgumentEndsTheRunWithoutShowing) {
    // The second script fails in its third unit, after a valid title and text, so the empty record
    // list shows that nothing is displayed before the size is evaluated.
    for (const char* script : {"TEXTWINDOW NOSUCH$(1) | \"x\"\nLETN R = 1", "TEXTWINDOW \"t\" | \"x\" | FOO(1) | 2\nLETN R = 1"}) {
        TextWindowGame g;
        g.run(script);
        EXPECT_FALSE(g.game.Running) << script;
        EXPECT_TRUE(g.records().empty()) << script;
    }
}
