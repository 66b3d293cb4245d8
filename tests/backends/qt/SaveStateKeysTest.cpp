// Quick save and load in the Qt window, offscreen: F5 and F9, the slots and
// their chooser, the notices in the title, a save asked during a script and
// a load asked while a dialog is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "automation/SaveState.h"
#include "automation/StateDump.h"
#include "backends/qt/QtSaveStateKeys.h"
#include "backends/qt/SaveSlots.h"
#include "backends/qt/SlotChooser.h"
#include "backends/qt/presentation/QtGame.h"
#include "support/QtPump.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

// keys holds on to the platform and game inside g, so g must be declared before it and outlive it.
struct SaveKeys : ::testing::Test {
    QtGame g{2};
    Transcript transcript;
    QtSaveStateKeys keys{g.platform, g.game};
    SaveKeys() {
        g.game.settings.thegamename = "Save Keys";
        // Slots lie on disk and outlast a run, so old ones are removed or the counts below would
        // not start from zero.
        QDir(SaveSlotFolder(g.game)).removeRecursively();
        g.platform.setTranscript(&transcript);
        for (int c = 1; c <= 2; ++c) {
            KLCard& card = *g.w().Cards[size_t(c)];
            card.Text = "Card " + std::to_string(c);
            card.NumButtons = 2;
            card.Buttons[1]->Caption = "One";
            card.Buttons[2]->Caption = "Two";
        }
        g.w().ChangeCard(1);
        keys.install();
        // The start-up's scripts have run.
        PumpUntil([this] { return g.w().timers.ScriptTimer.mode() == 0; });
        g.qt().show();
    }
    // transcript is declared after g and so destroyed before it; the platform must let go of it
    // first.
    ~SaveKeys() override { g.platform.setTranscript(nullptr); }
    // Returns when the script has ended. During a WAIT or a dialog the event loop still runs, so
    // timers set beforehand fire inside this call.
    void play(const std::string& script) { g.w().ExecuteScript(Script(script), "Card 1, Button 1"); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // An open modal dialog gets the key in place of the game window, as it would from a real
        // keyboard.
        QWidget* to = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &g.qt();
        QTest::keyClick(to, Qt::Key(key), mods);
    }
    Json state() {
        Json j = DumpState(g.game);
        // Without "t" two dumps can be compared for the game's state alone.
        j.erase("t");
        return j;
    }
    // Lists the folder anew on each call, latest slot first.
    QList<SaveSlot> saves() { return ListSaveSlots(keys.folder()); }
    std::vector<Json> records() { return transcript.ofType("savestate"); }
    // fn once a modal dialog of type T is up.
    template <class T>
    void whenUp(std::function<void(T*)> fn) {
        // Arm this before the call that opens the dialog, since that call blocks. It looks again
        // every 10 ms until the active modal widget is a T.
        QTimer::singleShot(10, [this, fn] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) fn(d);
            else whenUp<T>(fn);
        });
    }
};

TEST_F(SaveKeys, F5SavesASlotAndF9PutsBackWhatTheWindowShowed) {
    // A number, a string, printed text and a button caption are all changed, so the load has
    // something of each kind to put back.
    play("LETN score = 3\nLETS who$ = \"Robin\"\nPRINT \"saved here\"\nSETBUTTONCAPTION 1 | \"Kept\"");
    const Json saved = state();
    // grab() draws the widget without its window frame, so the notices in the title do not disturb
    // the later comparison.
    const QImage shown = g.qt().grab().toImage();
    press(Qt::Key_F5);
    ASSERT_EQ(saves().size(), 1);
    const SaveSlot slot = saves().first();
    EXPECT_EQ(slot.card, 1);
    EXPECT_FALSE(slot.thumbnail.isEmpty());
    EXPECT_TRUE(g.qt().windowTitle().startsWith("Game saved: ")) << g.qt().windowTitle().toStdString();

    play("GOTOCARD 2\nLETN score = 9\nCLEAR\nPRINT \"later\"");
    // If the second script had changed nothing, a load that did nothing would pass too.
    ASSERT_NE(state(), saved);
    press(Qt::Key_F9);
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(g.qt().grab().toImage(), shown);
    EXPECT_TRUE(g.qt().windowTitle().startsWith("Back to ")) << g.qt().windowTitle().toStdString();
    const auto r = records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["action"], "save");
    EXPECT_EQ(r[1]["action"], "load");
    EXPECT_EQ(r[1]["file"], slot.state.toStdString());
    EXPECT_FALSE(r[1].contains("refused")) << r[1];
    // The game's own title comes back after two seconds.
    EXPECT_TRUE(PumpUntil([this] { return g.qt().windowTitle().toStdString() == g.qt().title(); }, 3000));
}

TEST_F(SaveKeys, TheLastTenSlotsAreKeptAndF9TakesTheLatest) {
    // Two saves more than the limit: if that is 10, n runs to 12 and two slots have to go.
    for (int i = 1; i <= kMaxSaveSlots + 2; ++i) {
        play("LETN n = " + std::to_string(i));
        keys.quickSave();
    }
    ASSERT_EQ(saves().size(), kMaxSaveSlots);
    // A dropped slot must take its picture with it, or the folder would grow with every save.
    EXPECT_EQ(QDir(keys.folder()).entryList({"*.png"}, QDir::Files).size(), kMaxSaveSlots);
    // Sets n to a value that no slot holds, so what is read after the load can only come from a
    // slot.
    play("LETN n = 0");
    keys.quickLoad();
    EXPECT_EQ(g.num("n"), kMaxSaveSlots + 2);
}

// The chooser: Escape cancels; a slot chosen is loaded; saving in place of
// an older slot replaces it.
TEST_F(SaveKeys, TheSlotChooserLoadsTheSlotChosenAndSavesInPlaceOfOne) {
    for (int i = 1; i <= 3; ++i) {
        play("LETN n = " + std::to_string(i));
        keys.quickSave();
    }
    play("LETN n = 0");
    whenUp<SlotChooser>([](SlotChooser* c) {
        EXPECT_EQ(c->list()->count(), 3);
        QTest::keyClick(c->list(), Qt::Key_Escape);
    });
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(g.num("n"), 0);
    whenUp<SlotChooser>([](SlotChooser* c) {
        // The rows stand for n = 3, 2, 1, and one step down from the first reaches 2.
        QTest::keyClick(c->list(), Qt::Key_Down);
        QTest::keyClick(c->list(), Qt::Key_Return);
    });
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(g.num("n"), 2);  // the second latest

    const QString oldest = saves().last().state;
    play("LETN n = 7");
    whenUp<SlotChooser>([](SlotChooser* c) {
        EXPECT_EQ(c->list()->item(0)->text(), "New slot");
        // When saving, "New slot" takes row 0 and moves the saves down: rows 1, 2, 3 hold n = 3,
        // 2, 1.
        c->list()->setCurrentRow(3);  // the oldest
        QTest::keyClick(c->list(), Qt::Key_Return);
    });
    press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(saves().size(), 3);
    // Saving over a slot writes a new state file and removes the old one, so the count stays at 3.
    EXPECT_FALSE(QFileInfo::exists(oldest));
    play("LETN n = 0");
    keys.quickLoad();
    // The replaced slot now counts as the latest; by its old place in the order, F9 would have
    // loaded n = 3.
    EXPECT_EQ(g.num("n"), 7);
}

// F5 pressed during a WAIT: the state is taken when the run has ended.
TEST_F(SaveKeys, ASaveAskedDuringAScriptWaitsForTheRunsEnd) {
    QString waiting;
    // Has to fire while the WAIT below is running, so it is set before play(), which returns only
    // after the run.
    QTimer::singleShot(100, [&] {
        press(Qt::Key_F5);
        waiting = g.qt().windowTitle();
        EXPECT_TRUE(saves().isEmpty());  // not during the run
    });
    play("LETN step = 1\nWAIT 30\nLETN step = 2");
    EXPECT_EQ(waiting, "The game will be saved when its script has ended");
    // The save is still to come when play() returns, and the event loop must turn for it to
    // happen.
    ASSERT_TRUE(PumpUntil([this] { return !saves().isEmpty(); }));
    play("LETN step = 0");
    keys.quickLoad();
    // A state taken at the key press would have held step = 1.
    EXPECT_EQ(g.num("step"), 2);
}

// F9 while the game's dialog is up is refused; the dialog and the game go on.
TEST_F(SaveKeys, ALoadAskedWhileADialogIsUpIsRefused) {
    play("LETN n = 1");
    keys.quickSave();
    const char* const dialogs[] = {
        "NOTEALERT \"Look\"",
        "LETS a$ = PROMPT$(\"Name?\")",
        "GOTOURL \"smb://example/share\"",
    };
    for (const char* dialog : dialogs) {
        // Switching the records off and on empties them, so the single record expected below
        // belongs to this dialog and not to the quick save or an earlier round.
        transcript.keepRecords(false);
        transcript.keepRecords(true);
        play("LETN n = 2");
        QString title;
        // QDialog is the common base of the alert, the prompt and the question about the address,
        // so one handler serves all three.
        whenUp<QDialog>([&](QDialog* d) {
            press(Qt::Key_F9);
            title = g.qt().windowTitle();
            // Closes the dialog so that the script, and play() with it, can finish.
            d->reject();
        });
        play(dialog);
        EXPECT_EQ(title, "No saved game is loaded while a dialog is open: answer it first") << dialog;
        // The slot holds n = 1, so a load that went through in spite of the notice would show
        // here.
        EXPECT_EQ(g.num("n"), 2) << dialog;
        auto r = records();
        ASSERT_EQ(r.size(), 1u) << dialog;
        EXPECT_EQ(r[0]["refused"], "a dialog is open");
    }
}

}  // namespace
}  // namespace kl::test
