// The prompt and the text window as real Qt widgets: their layout, and
// answers given through real key events.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "base/Menus.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPrompter.h"
#include "backends/qt/QtTextWindow.h"
#include "backends/qt/presentation/QtGame.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

// A one-card game with its menus built and card 1 showing, ready for scripts. The tests below
// drive it through run() for scripts that need no answer from a key, and through answer() for
// those that stop at a prompt.
struct ShellQt : QtGame {
    ShellQt() : QtGame(1) {
        w().SetUpMenus();
        w().ChangeCard(1);
    }
    void run(const std::string& readable) { w().ExecuteScript(Script(readable), "Test"); }
    // Runs script with fn acting on the prompt once it is up.
    void answer(const std::string& script, std::function<void(QtPrompter&)> fn) {
        // Catches a prompt that never came up: without this flag the checks inside fn would be
        // skipped and the test would still pass.
        bool shown = false;
        // Set before the script runs, because run() comes back only after the prompt has been
        // answered. For the same reason fn has to finish with a key that closes the prompt.
        platform.qtDialogs().setOnPromptShown([&](QtPrompter& d) {
            shown = true;
            fn(d);
        });
        run(script);
        // The callback refers to shown and fn, which end with this call, so it must not stay
        // registered for a later prompt.
        platform.qtDialogs().setOnPromptShown(nullptr);
        EXPECT_TRUE(shown) << script;
    }
};

// The last two numbers are a width and a height, not a right and a bottom edge.
QRect R(int l, int t, int w, int h) { return QRect(l, t, w, h); }

TEST(ShellQt, PromptLayoutWidensOnlyAndReturnAnswers) {
    ShellQt g;
    g.answer("LETN N = PROMPT(\"How many?\")", [](QtPrompter& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), "Question");
        // The width is 104 to the left of the field, 300 for the field and 24 to its right. OK
        // ends at the same edge, 335 + 69 = 404, and Cancel ends 12 before OK starts.
        EXPECT_EQ(d.size(), QSize(428, 127));
        EXPECT_EQ(d.minimumSize(), QSize(428, 127));
        EXPECT_EQ(d.maximumSize(), QSize(32000, 127));
        EXPECT_EQ(d.icon()->geometry(), R(28, 16, 64, 64));
        EXPECT_FALSE(d.icon()->pixmap().isNull());
        EXPECT_EQ(d.message()->geometry(), R(104, 16, 300, 32));
        EXPECT_EQ(d.message()->text(), "How many?");
        EXPECT_EQ(d.field()->geometry(), R(104, 55, 300, 23));
        EXPECT_EQ(d.okButton()->geometry(), R(335, 87, 69, 20));
        EXPECT_EQ(d.cancelButton()->geometry(), R(254, 87, 69, 20));
        EXPECT_EQ(d.okButton()->text(), "OK");
        EXPECT_EQ(d.cancelButton()->text(), "Cancel");
        EXPECT_TRUE(d.okButton()->isDefault());
        EXPECT_EQ(d.focusWidget(), d.field());
        // Widened, the message and the field stretch and the buttons follow the right edge.
        d.resize(600, 300);
        // Lets the event loop run, so that the new size has reached the layout before the
        // geometries are read.
        QTest::qWait(1);
        // The asked height of 300 is held to 127. The 172 gained in width goes to the message and
        // field (300 + 172 = 472) and moves the buttons (335 + 172 = 507, 254 + 172 = 426).
        EXPECT_EQ(d.size(), QSize(600, 127));
        EXPECT_EQ(d.message()->geometry(), R(104, 16, 472, 32));
        EXPECT_EQ(d.field()->geometry(), R(104, 55, 472, 23));
        EXPECT_EQ(d.okButton()->geometry(), R(507, 87, 69, 20));
        EXPECT_EQ(d.cancelButton()->geometry(), R(426, 87, 69, 20));
        d.resize(300, 127);
        EXPECT_EQ(d.width(), 428);
        // Typed: letters and a second point are refused, a leading "-" taken.
        QTest::keyClicks(d.field(), "a-1b2.3.4");
        // The "a" is refused first, so "-" still arrives at an empty field and counts as leading.
        EXPECT_EQ(d.field()->text(), "-12.34");
        QTest::keyClick(d.field(), Qt::Key_Return);
    });
    EXPECT_EQ(g.num("N"), -12.34);
    EXPECT_EQ(g.num("PROMPTCANCELLED"), 0);
}

TEST(ShellQt, PromptEscapeCancels) {
    ShellQt g;
    // A value set beforehand shows that cancelling stores an empty string, rather than leaving the
    // variable alone or keeping the typed "Ann".
    g.w().SetStringVariable("A$", "before");
    g.answer("LETS A$ = PROMPT$(\"Name?\")", [](QtPrompter& d) {
        QTest::keyClicks(d.field(), "Ann");
        QTest::keyClick(d.field(), Qt::Key_Escape);
    });
    EXPECT_EQ(g.str("A$"), "");
    EXPECT_EQ(g.num("PROMPTCANCELLED"), 1);
}

TEST(ShellQt, PromptLimitAndPasteFilter) {
    ShellQt g;
    // The second argument is the most characters the field takes: of "Maximilian" the first five
    // stay.
    g.answer("LETS A$ = PROMPT$(\"Name?\", 5)", [](QtPrompter& d) {
        QTest::keyClicks(d.field(), "Maximilian");
        EXPECT_EQ(d.field()->text(), "Maxim");
        QTest::keyClick(d.okButton(), Qt::Key_Space);  // OK pressed from the keyboard
    });
    EXPECT_EQ(g.str("A$"), "Maxim");

    QGuiApplication::clipboard()->setText("a-1b2.3.4");
    g.answer("LETN N = PROMPT(\"How many?\")", [](QtPrompter& d) {
        QTest::keyClick(d.field(), Qt::Key_V, Qt::ControlModifier);
        // Pasted in one piece, the text loses its "-", which stands second in it; typed key by key
        // in the layout test, the same characters keep it.
        EXPECT_EQ(d.field()->text(), "12.34");
        // A key that changes nothing lets no unfiltered paste through after it.
        d.field()->setCursorPosition(0);
        // With the cursor at the start, Backspace has nothing to delete and the text stays 12.34.
        QTest::keyClick(d.field(), Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText("x9");
        // Back to the end, so that the pasted 9 lands after 12.34; the "x" is dropped.
        QTest::keyClick(d.field(), Qt::Key_End);
        QTest::keyClick(d.field(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.field()->text(), "12.349");
        QTest::keyClick(d.field(), Qt::Key_Enter);
    });
    EXPECT_EQ(g.num("N"), 12.349);
}

TEST(ShellQt, AutomatedAnswersPasteIntoTheField) {
    ShellQt g;
    g.platform.qtDialogs().setAutomated(true);
    // Answers are queued before the script starts, one for each prompt and used in order: the
    // first goes to N, and "cancel" cancels the second.
    g.platform.qtDialogs().queueAnswer("a-1b2.3.4");
    g.platform.qtDialogs().queueAnswer("cancel");
    g.run("LETN N = PROMPT(\"How many?\")\nLETS A$ = PROMPT$(\"Name?\")");
    g.platform.qtDialogs().setAutomated(false);
    EXPECT_EQ(g.num("N"), 12.34);  // the same filter as the headless answer
    EXPECT_EQ(g.str("A$"), "");
    // Tells how the latest prompt ended: the first was answered, the second cancelled.
    EXPECT_EQ(g.num("PROMPTCANCELLED"), 1);
}

TEST(ShellQt, TextWindowLayoutUpdatesInPlaceAndFileCloseClosesIt) {
    ShellQt g;
    g.run("TEXTWINDOW \"Rules\" | \"one\" + CHR$(13) + \"two\"");
    QtTextWindow& tw = g.platform.qtTextWindow();
    QtTextWindowWidget* win = tw.widget();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    EXPECT_EQ(win->windowTitle(), "Rules");
    // The script's CHR$(13) comes back as a line break in the field.
    EXPECT_EQ(win->field()->toPlainText(), "one\ntwo");
    EXPECT_EQ(win->content()->size(), QSize(400, 250));
    // Margins are 20 at the left, right and bottom and 14 at the top: 400 - 40 = 360 and 250 - 34
    // = 216. The sizes further down follow the same sum.
    EXPECT_EQ(win->field()->geometry(), R(20, 14, 360, 216));
    const Rect screen = g.platform.mainScreen();
    const Rect at = tw.geometry();
    // Centred on the main screen: half of the 400 by 250 content is taken from the screen's
    // middle.
    EXPECT_EQ(at.left, int(screen.width / 2.0 - 200));
    EXPECT_EQ(at.top, int(screen.height / 2.0 - 125));
    // The field's edges follow the window's.
    win->resize(500, 300 + win->menuBar()->height());
    QTest::qWait(1);
    EXPECT_EQ(win->field()->geometry(), R(20, 14, 460, 266));

    // The third and fourth values are the content's width and height; the first call left them out
    // and got 400 by 250.
    g.run("TEXTWINDOW \"Credits\" | \"three\" | 300 | 200");
    EXPECT_EQ(tw.widget(), win);  // the same window, updated
    EXPECT_EQ(win->windowTitle(), "Credits");
    EXPECT_EQ(win->field()->toPlainText(), "three");
    EXPECT_EQ(win->content()->size(), QSize(300, 200));
    EXPECT_EQ(win->field()->geometry(), R(20, 14, 260, 166));

    // File Close in the window's own copy of the menus, while it is in front.
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QAction* close = win->menuBar()->findChild<QAction*>("FileClose");
    ASSERT_NE(close, nullptr);
    // Brings the menu items up to date with the window now in front before their state is read.
    g.platform.menuBar().refresh();
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(close->text().endsWith("\tCtrl+W"));
    close->trigger();
    EXPECT_FALSE(tw.isOpen());
    QTest::qWait(1);
    g.run("TEXTWINDOW \"Again\" | \"four\"");
    // The widget is asked for again here, as the earlier pointer belongs to the window that was
    // closed.
    ASSERT_NE(tw.widget(), nullptr);
    EXPECT_EQ(tw.widget()->content()->size(), QSize(400, 250));  // a fresh window
    // Ctrl+W, the game's shortcut for Close, closes it too.
    tw.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tw.widget()));
    // Sent to the text field, so the shortcut has to work while the field receives the keys.
    QTest::keyClick(tw.widget()->field(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(tw.isOpen());
    // Close applied to the text window alone; the game goes on.
    EXPECT_TRUE(g.game.Running);
}

}  // namespace
}  // namespace kl::test
