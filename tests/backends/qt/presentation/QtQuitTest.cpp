// Ending a game from the keyboard whatever its scripts do: Ctrl+Q in an
// alert of a loop of alerts ends the game; when its close scripts hold it
// (an alert of their own, a loop that never ends), Ctrl+Q again or a second
// ends it.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "backends/qt/presentation/QtGame.h"
#include "events/RuntimeMenu.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

// Once the player has quit, every Qt loop returns at once until the
// application's own loop runs again: it runs here, for a moment, so that
// the next game's alerts stay up.
void ForgetTheQuit() {
    QObject context;
    QTimer::singleShot(0, &context, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

TEST(QtQuit, CtrlQEndsALoopOfAlertsAndAgainOrASecondLaterWhateverTheCloseScriptsDo) {
    struct Case {
        const char* what;
        const char* closeScript;
        int presses;  // of Ctrl+Q, one in each alert that comes up
    } cases[] = {
        {"no close script", "", 1},
        {"a close script of alerts", "FOR J = 1 TO 100000\nLETN bye = J\nNOTEALERT \"Bye\"\nNEXT", 2},
        {"a close script that never ends", "FOR J = 1 TO 2000000000\nLETN bye = J\nNEXT", 1},
    };
    for (const Case& c : cases) {
        QtGame g(1);
        RuntimeMenu::Build(g.game);
        g.w().ChangeCard(1);
        g.game.GlobalScripts[kGlobalCloseGame] = Script(c.closeScript);
        int pressed = 0, rounds = 0;
        bool rescued = false;
        QObject context;
        std::function<void()> watch = [&] {
            QTimer::singleShot(20, &context, [&] {
                watch();  // first: the key may bring up the close script's alert, and it waits in it
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && pressed < c.presses) {
                    ++pressed;
                    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
                } else if (box && ++rounds > 250) {
                    // Five seconds on: the keys did not end it, and the test ends the game itself.
                    rescued = true;
                    g.game.Running = false;
                    box->reject();
                }
            });
        };
        watch();
        g.w().ExecuteScript(Script("FOR I = 1 TO 100000\nLETN n = I\nNOTEALERT \"Again\"\nNEXT"), "Test");
        EXPECT_FALSE(rescued) << c.what;
        EXPECT_FALSE(g.game.Running) << c.what;
        EXPECT_TRUE(g.platform.quitRequested()) << c.what;
        EXPECT_EQ(g.num("n"), 1) << c.what;  // the first alert was the last
        EXPECT_EQ(pressed, c.presses) << c.what;
        if (*c.closeScript) {
            EXPECT_GE(g.num("bye").value_or(0), 1) << c.what;  // it had its turn
        }
        ForgetTheQuit();
    }
}

}  // namespace
}  // namespace kl::test
