/*
 * Catches F5 and F9 for the whole application and turns them into saves and loads of the game's
 * state. Each request passes through whenBetweenRuns, which runs it at once or queues it until a
 * 20 ms poll finds the game idle. The choosing variants then open a modal list of slots before
 * they reach the same save and load. Both of these check the idle condition again, show the
 * outcome as a notice and record it.
 */
#include "backends/qt/QtSaveStateKeys.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <utility>

#include "automation/SaveState.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtMenus.h"
#include "backends/qt/QtPlayerKeys.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "backends/qt/SlotChooser.h"
#include "base/Menus.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl {

QtSaveStateKeys::QtSaveStateKeys(QtPlatform& platform, Game& game) : p_(platform), game_(game) {
    poll_.setInterval(20);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (!game_.Running || !game_.window) {
            pending_.clear();  // the game ended meanwhile: nothing to save or load
            poll_.stop();
            return;
        }
        if (!betweenRuns()) return;
        poll_.stop();
        // The queue is emptied before its functions run: one of them may open the chooser's event
        // loop, where a new request could be appended to the vector while it is being walked.
        auto run = std::move(pending_);
        pending_.clear();
        for (auto& fn : run) fn();
    });
}

// Installed on the application, the filter sees the keys whichever widget has the focus, those of
// an open dialog included.
void QtSaveStateKeys::install() { qApp->installEventFilter(this); }

QString QtSaveStateKeys::folder() const { return folder_.isEmpty() ? SaveSlotFolder(game_) : folder_; }

bool QtSaveStateKeys::betweenRuns() const {
    const GameWindow* w = game_.window.get();
    // The start-up's open scripts count as a run until they have run.
    return game_.Running && w && w->card >= 1 && w->engine.runDepth == 0 && !p_.insideScript() &&
           w->timers.ScriptTimer.mode() == 0;
}

// The slot chooser is modal as well but does not count, as it belongs to the player's keys and not
// to the game.
bool QtSaveStateKeys::dialogUp() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != chooser_;
}

// key carries its modifiers, so an item that takes plain F5 still leaves Shift+F5 to the player.
// Command keys go through MenuShortcut first, so that both sides are compared as Qt key sequences.
bool QtSaveStateKeys::gameTakes(int key) const {
    const QKeySequence ours(key);
    for (const auto& m : p_.menuBar().menus())
        for (const auto& i : m->items())
            if (!i->commandKey().empty() && QKeySequence(MenuShortcut(i->commandKey())) == ours) return true;
    return false;
}

bool QtSaveStateKeys::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress) return QObject::eventFilter(obj, ev);
    auto* e = static_cast<QKeyEvent*>(ev);
    // The keypad flag is dropped before the test; with Ctrl, Alt or Meta held the key is passed on
    // untouched.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() != Qt::Key_F5 && e->key() != Qt::Key_F9) || (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
        return false;
    if (!game_.Running || !game_.window || game_.window->card < 1 || chooser_) return false;
    if (gameTakes(e->key() | int(mods))) return false;
    // A key held down acts once: its repeats are swallowed, neither saving again nor reaching the
    // game.
    if (e->isAutoRepeat()) return true;
    const bool shift = mods == Qt::ShiftModifier;
    // Only loading is refused here; F5 goes on and its save is queued until the dialog and its run
    // are over.
    if (e->key() == Qt::Key_F9 && dialogUp()) {
        notice("No saved game is loaded while a dialog is open: answer it first");
        p_.record("savestate", {{"action", "load"}, {"refused", "a dialog is open"}});
        return true;
    }
    if (e->key() == Qt::Key_F5) shift ? chooseToSave() : quickSave();
    else shift ? chooseToLoad() : quickLoad();
    return true;
}

void QtSaveStateKeys::whenBetweenRuns(const QString& waiting, std::function<void()> fn) {
    // A request also waits when others are queued, so that it cannot overtake them: F5 and then F9
    // during a script save first and load afterwards.
    if (betweenRuns() && pending_.empty()) {
        fn();
        return;
    }
    if (!waiting.isEmpty()) notice(waiting);
    pending_.push_back(std::move(fn));
    poll_.start();
}

void QtSaveStateKeys::notice(const QString& text) { FlashTitle(p_.qtWindow(), text); }

void QtSaveStateKeys::quickSave() {
    whenBetweenRuns("The game will be saved when its script has ended", [this] { save(); });
}

void QtSaveStateKeys::quickLoad() {
    whenBetweenRuns("The saved game will be loaded when the script has ended", [this] {
        // The slots are listed when the load runs, not when the key was pressed, so a save queued
        // just before it is found.
        const QList<SaveSlot> saves = ListSaveSlots(folder());
        if (saves.isEmpty()) {
            notice("No saved game to load: F5 saves one");
            return;
        }
        load(saves.first().state, DescribeSlot(saves.first()));
    });
}

void QtSaveStateKeys::loadFile(const QString& file) {
    whenBetweenRuns({}, [this, file] { load(file, QFileInfo(file).fileName()); });
}

int QtSaveStateKeys::choose(const QList<SaveSlot>& saves, bool saving) {
    SlotChooser chooser(&p_.qtWindow(), saves, saving, QString::fromStdString(GameFingerprint(game_)));
    // While this is set, eventFilter leaves the keys alone, so a second chooser cannot open over
    // the first. It points to a local object and must be cleared before the function returns.
    chooser_ = &chooser;
    p_.qtDialogs().runModal(chooser);
    chooser_ = nullptr;
    // The game may have ended while the chooser was up (its window closed).
    return betweenRuns() ? chooser.chosen() : SlotChooser::kCancelled;
}

void QtSaveStateKeys::chooseToSave() {
    whenBetweenRuns("The game will be saved when its script has ended", [this] {
        const QList<SaveSlot> saves = ListSaveSlots(folder());
        const int chosen = choose(saves, true);
        if (chosen == SlotChooser::kNewSlot) save();
        else if (chosen >= 0) save(saves[chosen].state);
    });
}

void QtSaveStateKeys::chooseToLoad() {
    whenBetweenRuns("The saved game will be loaded when the script has ended", [this] {
        const QList<SaveSlot> saves = ListSaveSlots(folder());
        if (const int chosen = choose(saves, false); chosen >= 0) load(saves[chosen].state, DescribeSlot(saves[chosen]));
    });
}

void QtSaveStateKeys::save(const QString& replacing) {
    // Checked again because queued functions run one after another, and an earlier one may have
    // started a script or ended the game.
    if (!betweenRuns()) return;
    SaveSlot made;
    const std::string failed = SaveToSlot(game_, folder(), CardThumbnail(p_), made, replacing);
    Json r = {{"action", "save"}, {"file", made.state.toStdString()}};
    if (!failed.empty()) {
        r["refused"] = failed;
        notice("The game could not be saved: " + QString::fromStdString(failed));
    } else {
        notice("Game saved: " + DescribeSlot(made));
        // The callback is optional and is called only after a save that succeeded.
        if (onSaved) onSaved();
    }
    p_.record("savestate", r);
}

void QtSaveStateKeys::load(const QString& file, const QString& described) {
    if (!betweenRuns()) return;
    std::string notes;
    const std::string failed = LoadStateFile(game_, file.toStdString(), notes);
    Json r = {{"action", "load"}, {"file", file.toStdString()}};
    if (!failed.empty()) {
        r["refused"] = failed;
        notice("The saved game could not be loaded: " + QString::fromStdString(failed));
    } else {
        // Notes can come with a load that succeeded; they are recorded and follow the slot's
        // description in the title after a semicolon.
        if (!notes.empty()) r["notice"] = notes;
        notice("Back to " + described + (notes.empty() ? QString() : "; " + QString::fromStdString(notes)));
    }
    p_.record("savestate", r);
}

}  // namespace kl
