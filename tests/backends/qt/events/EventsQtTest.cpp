// The events through real Qt input: mouse clicks, keys typed into the game
// field, timer ticks in real time, menu actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "automation/EventPlayer.h"
#include "automation/EventScript.h"
#include "backends/qt/QtInput.h"
#include "backends/qt/QtMenus.h"
#include "backends/qt/QtShell.h"
#include "backends/qt/presentation/QtGame.h"
#include "base/Menus.h"
#include "presentation/GameMenuItem.h"
#include "script/VariableStores.h"
#include "shell/AboutWindow.h"
#include "shell/DesktopShield.h"
#include "support/TestGame.h"
#include "support/UnavailableInput.h"

namespace kl::test {
namespace {

// Sends synthesized Qt input to a running game and checks the outcome in script variables, field
// text and window state. The fixture gives card 1 the prompt "Name: ", builds the menus and shows
// the card; a test then adds its own scripts, buttons or click areas before it acts. Input goes in
// through QTest, a QAction trigger or an EventPlayer, so it crosses the Qt layer before it reaches
// the game. Results come back mainly through str() and num(), which read the variables the scripts
// have set. The shell tests at the end use the same fixture for the about box and the desktop
// shield.
struct EventsQt : QtGame {
    EventsQt() : QtGame(2) {
        card(1).Text = "Name: ";
        w().SetUpMenus();
        w().ChangeCard(1);
        // Runs the event loop, so that the timer can fire before a test sends its input.
        QTest::qWait(5);  // the start-up timer
    }
    KLCard& card(int n) { return *w().Cards[size_t(n)]; }
    QTextEdit* field() { return qt().fieldWidget(); }
    std::string text() { return w().win.field().text(); }
    void input() { w().ExecuteScript(Script("INPUT"), "Test"); }
    // Selects characters [a, b) of the field as a mouse drag would.
    void select(int a, int b) {
        QTextCursor c = field()->textCursor();
        // The first call moves anchor and cursor together, the second only the cursor, which
        // leaves a selection from a to b.
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        field()->setTextCursor(c);
    }
};

TEST(EventsQt, KeysMapToTheGamesOneCharacterStrings) {
    const std::pair<int, const char*> keys[] = {
        {Qt::Key_Left, "\x1c"},  {Qt::Key_Right, "\x1d"}, {Qt::Key_Up, "\x1e"},        {Qt::Key_Down, "\x1f"},
        {Qt::Key_Escape, "\x1b"}, {Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\x03"},     {Qt::Key_Backspace, "\x08"},
        {Qt::Key_Tab, "\t"},      {Qt::Key_Delete, "\x7f"},
    };
    for (auto [key, text] : keys) EXPECT_EQ(GameKeyText(key, ""), text);
    // A key without an entry of its own passes on the text that came with it; F1 has neither and
    // gives an empty string.
    EXPECT_EQ(GameKeyText(Qt::Key_A, "a"), "a");
    EXPECT_EQ(GameKeyText(Qt::Key_F1, ""), "");
}

TEST(EventsQt, ClickOnAButtonRunsItsScriptAndTakesNoFocus) {
    EventsQt g;
    g.card(1).NumButtons = 1;
    g.card(1).Buttons[1]->Caption = "Go";
    g.card(1).Buttons[1]->Visible = g.card(1).Buttons[1]->Enabled = true;
    g.card(1).Buttons[1]->Script = Script("LETS L$ = \"clicked\"");
    // The constructor has already shown card 1, so it is shown again now that the button is set
    // up.
    g.w().ChangeCard(1);
    // The card counts its buttons from 1, the window its widgets from 0: Buttons[1] is widget 0.
    QPushButton* b = g.qt().buttonWidget(0);
    ASSERT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(g.str("L$"), "clicked");
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(g.qt().focusWidget(), g.field()) << (g.qt().focusWidget() ? g.qt().focusWidget()->metaObject()->className() : "none");
}

TEST(EventsQt, PressOnAClickAreaActsOnRelease) {
    EventsQt g;
    auto a = std::make_shared<KLClickArea>();
    a->width = a->height = 50;
    a->enabled = true;
    a->clicknum = 5;
    g.card(1).ClickAreas.push_back(a);
    QTest::mousePress(g.qt().canvas(), Qt::LeftButton, {}, QPoint(20, 20));
    // The press makes the area current; the release clears it again and leaves the area's
    // clicknum, 5, in ClickNum.
    EXPECT_EQ(g.w().events.CurrentCA, a);
    QTest::mouseRelease(g.qt().canvas(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(g.w().events.CurrentCA, nullptr);
    EXPECT_EQ(g.num("ClickNum"), 5);
}

TEST(EventsQt, TypingCannotChangeTheProtectedText) {
    EventsQt g;
    g.input();
    ASSERT_FALSE(g.field()->isReadOnly());
    QTest::keyClicks(g.field(), "Al");
    EXPECT_EQ(g.text(), "Name: Al");
    // Two of the four Backspaces take "Al"; the other two meet the end of the prompt.
    for (int i = 0; i < 4; ++i) QTest::keyClick(g.field(), Qt::Key_Backspace);
    EXPECT_EQ(g.text(), "Name: ");  // Backspace at the edge does nothing
    QTest::keyClicks(g.field(), "Bo");
    // The text is "Name: Bo" with a prompt of six characters, so 2 to 7 is cut down to 6 to 7.
    // Only the B stays selected, and typing X over it gives "Xo".
    g.select(2, 7);  // from inside the prompt into the input
    EXPECT_EQ(g.w().win.field().selStart(), 6);
    EXPECT_EQ(g.w().win.field().selLength(), 1);
    QTest::keyClicks(g.field(), "X");
    EXPECT_EQ(g.text(), "Name: Xo");
    g.select(0, 3);  // wholly inside the prompt: typing is put back
    QTest::keyClicks(g.field(), "Z");
    EXPECT_EQ(g.text().substr(0, 6), "Name: ");
    QGuiApplication::clipboard()->setText("PASTED");
    g.field()->selectAll();  // a selection over the prompt, then a paste
    g.field()->paste();
    EXPECT_EQ(g.text().substr(0, 6), "Name: ");
    EXPECT_NE(g.text().find("PASTED"), std::string::npos);
    QTest::keyClick(g.field(), Qt::Key_Left);
    // With the cursor at 0, a Delete that got through would take the N of the prompt.
    g.select(0, 0);
    QTest::keyClick(g.field(), Qt::Key_Delete);
    EXPECT_EQ(g.text().substr(0, 6), "Name: ");
}

TEST(EventsQt, ReturnEndsTheInput) {
    EventsQt g;
    // Runs when the input ends. That L$ is "Ann" too shows INPUT$ was set before this script ran.
    g.card(1).Scripts[kCardInput] = Script("LETS L$ = INPUT$");
    g.input();
    QTest::keyClicks(g.field(), "Ann");
    QTest::keyClick(g.field(), Qt::Key_Return);
    EXPECT_EQ(g.str("INPUT$"), "Ann");
    EXPECT_EQ(g.str("L$"), "Ann");
    // The field keeps the carriage return at the end of the line; INPUT$ above has neither that
    // nor the prompt.
    EXPECT_EQ(g.text(), "Name: Ann\r");
    EXPECT_TRUE(g.field()->isReadOnly());
    QTest::keyClick(g.field(), Qt::Key_Q);  // read-only: a key-down event
    EXPECT_EQ(g.str("KEY$"), "q");
}

TEST(EventsQt, TimerScriptTicksAtItsPeriod) {
    EventsQt g;
    g.w().ExecuteScript(Script("ON TIMER(6)\nLETN n = n + 1\nEND TIMER"), "Test");
    // TIMER(6) comes out as 100 ms, so the script counts in sixtieths of a second: 6 / 60 s.
    EXPECT_EQ(g.w().timers.MasterTimer.period(), 100);
    QTest::qWait(1050);
    // At 100 ms a tick, 1050 ms makes about ten ticks; the range of 7 to 11 allows for late timers
    // on a busy machine.
    EXPECT_GE(g.num("n"), 7);
    EXPECT_LE(g.num("n"), 11);
}

TEST(EventsQt, MenuChoicesRunTheirGlobalScripts) {
    EventsQt g;
    g.game.settings.HasOpenSaveMenus = true;
    g.game.GlobalScripts[kGlobalSaveGame] = Script("LETS L$ = \"saved\"");
    // The constructor built the menus before the setting was on, so they are set up again.
    g.w().SetUpMenus();
    MenuItem* save = g.platform.menuBar().item("FileSave");
    QAction* a = g.platform.menuView().action(*save);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_TRUE(a->isVisible());
    a->trigger();
    EXPECT_EQ(g.str("L$"), "saved");
    // The Game menu is hidden without the setting.
    EXPECT_FALSE(g.platform.menuView().menu(*g.platform.menuBar().menu("GameMenu"))->menuAction()->isVisible());
}

TEST(EventsQt, QuitDuringAWaitEndsTheGameOnceTheScriptHasUnwound) {
    EventsQt g;
    g.card(1).Scripts[kCardClose] = Script("LETS L$ = L$ + \",closed\"");
    g.w().ExecuteScript(Script("ON TIMER(1)\nLETN n = n + 1\nEND TIMER"), "Test");
    QAction* quit = g.platform.menuView().action(*g.platform.menuBar().item("FileQuit"));
    // The quit has to come from the event loop, since the test itself is stuck in ExecuteScript
    // until the script ends.
    QTimer::singleShot(200, quit, [quit] { quit->trigger(); });
    QElapsedTimer clock;
    clock.start();
    g.w().ExecuteScript(Script("WAIT 600\nLETS L$ = \"unwound\""), "Card 1, Button 1");
    EXPECT_LT(clock.elapsed(), 3000);
    // A period of 1 would have given several ticks in the 200 ms before the quit. nullopt means
    // that n was never set at all.
    EXPECT_EQ(g.num("n"), std::nullopt);  // no tick during the wait
    EXPECT_EQ(g.str("L$"), "unwound");
    // The script has run on to its last line, yet the game has not ended and the close script has
    // not added ",closed". Both happen only when the event loop runs again, in the wait below.
    EXPECT_TRUE(g.game.Running);
    QTest::qWait(50);
    EXPECT_FALSE(g.game.Running);
    EXPECT_EQ(g.str("L$"), "unwound,closed");
}

TEST(EventsQt, EventsFileLinesBecomeRealInput) {
    EventsQt g;
    // No input is open yet, so each key goes to this script, which collects them in order: "type
    // bc" arrives as two keys and "key left" as \x1c.
    g.card(1).Scripts[kCardKeyDown] = Script("LETS L$ = L$ + KEY$");
    std::string error;
    auto ev = ParseEventScript("key a\ntype bc\nkey left\n", error);
    ASSERT_TRUE(ev) << error;
    QtInput input(g.platform);
    EventPlayer player(g.platform, input, {});
    for (auto& e : *ev) player.deliver(e);
    EXPECT_EQ(g.str("L$"), "abc\x1c");
    g.input();
    // With the input open the same kind of lines edit the field: "Zed" less one character is "Ze".
    ev = ParseEventScript("type Zed\nkey backspace\nkey return\n", error);
    for (auto& e : *ev) player.deliver(e);
    EXPECT_EQ(g.str("INPUT$"), "Ze");
}

// The same notes as on the headless platform (tests/events).
TEST(EventsQt, InputThatCannotBeMadeIsNotedWithItsLine) {
    for (const UnavailableInput& c : kUnavailableInput) {
        // A new game for each case, so that nothing one case leaves behind can affect the next.
        EventsQt g;
        std::string error;
        auto ev = ParseEventScript(c.events, error);
        ASSERT_TRUE(ev) << error;
        QtInput input(g.platform);
        EventPlayer player(g.platform, input, {});
        for (auto& e : *ev) player.deliver(e);
        // Compares the whole list, so a second warning fails the test as much as a missing one.
        EXPECT_EQ(player.warnings(), std::vector<std::string>{c.warning}) << c.events;
    }
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

TEST(ShellQt, AboutBoxShowsTheTextAboveTheCreditLineAndClosesOnOk) {
    EventsQt g;
    GameMethods::AboutWindow(g.game, "The Locked Room\rA small game.");
    QtAboutBox& box = g.platform.qtAboutBox();
    ASSERT_TRUE(box.isVisible());
    int h = box.textHeight("The Locked Room\rA small game.", 280);
    // The \r breaks the text into two lines, so the height must be near two font heights; 4 pixels
    // are allowed for rounding and spacing.
    EXPECT_GE(h, 2 * QFontMetrics(box.font()).height() - 4);
    EXPECT_EQ(box.height(), h + 108);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: the
    // button ends 20 above the bottom of the box.
    EXPECT_EQ(box.okButton()->geometry().bottom() + 1, box.height() - 20);
    EXPECT_TRUE(box.okButton()->isDefault());
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    GameMethods::AboutWindow(g.game, "");
    // Without text the box does not follow the h + 108 rule, which would make it at least 108
    // high.
    EXPECT_EQ(box.height(), 96);
}

TEST(ShellQt, DesktopShieldCoversTheScreenBelowTheMenuBar) {
    EventsQt g;
    DesktopShieldWindow::Show(g.game);
    Rect s = g.platform.mainScreen();
    // Starts 20 down and is 20 shorter, so its lower edge still meets that of the screen.
    EXPECT_EQ(g.platform.desktopShield().geometry(), (Rect{0, 20, s.width, s.height - 20}));
}

}  // namespace
}  // namespace kl::test
