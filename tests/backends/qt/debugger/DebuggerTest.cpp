// The debugger window on Qt (offscreen): breakpoints chosen in the window
// hold the game before the line, with the window showing the line, the
// variables and the calls; the game's input and clock stand still; the
// steps and Continue let it go on; closed, the window stops nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "automation/ScriptStops.h"
#include "backends/qt/QtDebugger.h"
#include "backends/qt/presentation/QtGame.h"
#include "script/Method.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

struct Debugged : QtGame {
    ScriptStops stops;
    std::unique_ptr<QtDebugger> dbg;
    Debugged() : QtGame(1) {
        auto m = std::make_shared<KLMethod>();
        m->Name = "ADD";
        m->Parameters = "n";
        m->Script = Script("LETN total = total + n");
        game.Methods.push_back(m);
        auto& b = *w().Cards[1]->Buttons[1];
        b.Caption = "Go";
        b.Visible = b.Enabled = true;
        b.Script = Script("LETN a = 1\nADD 2\nLETN b = a + total");
        w().Cards[1]->NumButtons = 1;
        w().ChangeCard(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w().timers.ScriptTimer.mode() == 0; }, 5000));  // the start-up timer
        w().engine.tracer = &stops;
        dbg = std::make_unique<QtDebugger>(platform, game, stops);
        dbg->start();
    }
    ~Debugged() { w().engine.tracer = nullptr; }
    void press() { w().ExecuteScript(w().Cards[1]->Buttons[1]->Script, "Card 1, Button 1"); }
    // fn, once the game is held (the run waits in the debugger's loop meanwhile).
    void whenHeld(std::function<void()> fn) {
        QTimer::singleShot(10, [this, fn] {
            if (!dbg->holding()) return whenHeld(fn);
            fn();
        });
    }
    // The value the variables' view shows for a name, "" when it shows none.
    std::string shown(const std::string& name) {
        for (int i = 0; i < dbg->variables()->topLevelItemCount(); ++i)
            if (dbg->variables()->topLevelItem(i)->text(0).toStdString() == name)
                return dbg->variables()->topLevelItem(i)->text(1).toStdString();
        return "";
    }
    std::string line(int row) { return dbg->lineView()->item(row)->text().toStdString(); }
};

TEST(Debugger, ABreakpointHoldsTheGameBeforeItsLineUntilTheUserGoesOn) {
    Debugged g;
    ASSERT_GE(g.dbg->scriptList()->findText("Card 1, Button 1"), 0);
    ASSERT_GE(g.dbg->scriptList()->findText("ADD Method"), 0);
    g.dbg->showScript("Card 1, Button 1");
    ASSERT_EQ(g.dbg->lineView()->count(), 3);
    g.dbg->toggleBreakpoint(2);
    EXPECT_NE(g.line(1).find("\u25CF"), std::string::npos) << g.line(1);
    EXPECT_NE(g.line(1).find("ADD 2"), std::string::npos) << g.line(1);

    std::vector<std::string> seen;
    int64_t ticks = 0;
    g.whenHeld([&] {
        // Held before line 2: a is set, ADD has not run.
        seen.push_back(g.dbg->status()->text().toStdString());
        EXPECT_NE(g.line(1).find("\u25B6"), std::string::npos) << g.line(1);
        EXPECT_EQ(g.shown("a"), "1");
        EXPECT_EQ(g.shown("total"), "");
        EXPECT_EQ(g.dbg->calls()->count(), 1);
        // The game's clock and input stand still meanwhile.
        ticks = g.platform.ticks();
        QTest::qWait(100);
        EXPECT_EQ(g.platform.ticks(), ticks);
        QTest::mouseClick(g.qt().buttonWidget(0), Qt::LeftButton);
        g.dbg->go(ScriptStops::Go::StepOver);
        g.whenHeld([&] {
            // The call ran through: held before line 3.
            seen.push_back(g.dbg->status()->text().toStdString());
            EXPECT_EQ(g.shown("total"), "2");
            g.dbg->filter()->setText("TOT");
            EXPECT_EQ(g.dbg->variables()->topLevelItemCount(), 1);
            g.dbg->go(ScriptStops::Go::Continue);
        });
    });
    g.press();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("held before line 2 of Card 1, Button 1"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("held before line 3 of Card 1, Button 1"), std::string::npos) << seen[1];
    EXPECT_EQ(g.num("b"), 3);
    EXPECT_EQ(g.num("total"), 2);  // the click while held ran nothing
    EXPECT_FALSE(g.dbg->holding());
    EXPECT_GT(g.platform.ticks() + 1, ticks);
}

TEST(Debugger, StepGoesIntoTheCallAndClosingTheWindowLetsTheGameGo) {
    Debugged g;
    g.stops.add({"Card 1, Button 1", 2});
    std::vector<std::string> where;
    g.whenHeld([&] {
        g.dbg->go(ScriptStops::Go::Step);
        g.whenHeld([&] {
            // In the method: its script is shown with the line marked.
            where.push_back(g.dbg->scriptList()->currentText().toStdString());
            EXPECT_EQ(g.dbg->calls()->count(), 2);
            EXPECT_NE(g.line(0).find("\u25B6"), std::string::npos) << g.line(0);
            g.dbg->close();
        });
    });
    g.press();
    EXPECT_EQ(where, std::vector<std::string>{"ADD Method"});
    EXPECT_EQ(g.num("b"), 3);
    // Closed, the window stops the game nowhere.
    g.press();
    EXPECT_EQ(g.num("total"), 4);
}

}  // namespace
}  // namespace kl::test
