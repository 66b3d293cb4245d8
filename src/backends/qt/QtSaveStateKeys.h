// Quick save and load in the game window: F5 slots the game into a new slot
// (backends/qt/SaveSlots.h), F9 goes back to the latest slot, Shift+F5 and
// Shift+F9 open the slot chooser. What happened is shown in the window's
// title for two seconds (a load also names the files and sockets it closed)
// and is a "savestate" record of the transcript.
//
// A state is taken and put back only between two runs of the game's
// scripts: asked for while a script runs (a WAIT, the start-up's scripts),
// it waits for the run's end. A load asked for while a dialog is up (an
// alert, a prompt, a file dialog, a question) is refused with a notice: the
// dialog waits for the player's answer, which the load would throw away.
// A save asked for then waits, as during any run. The keys are the player's
// only while no menu item of the game takes them.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "backends/qt/SaveSlots.h"

namespace kl {

class QtPlatform;
struct Game;

class QtSaveStateKeys : public QObject {
    Q_OBJECT
public:
    QtSaveStateKeys(QtPlatform& platform, Game& game);
    // Takes the keys from now on (once the game window is open).
    void install();
    // The folder of the game's slots (SaveSlotFolder of the game by default).
    QString folder() const;
    void setFolder(const QString& folder) { folder_ = folder; }
    // Called after each slot saved (the library notes where the slots are).
    std::function<void()> onSaved;

    // What the keys do; each waits for the end of a run going on.
    void quickSave();
    void quickLoad();
    void chooseToSave();
    void chooseToLoad();
    // Puts back the state in file once the game is between runs (the
    // library's Continue, --load-state in the window).
    void loadFile(const QString& file);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool betweenRuns() const;
    bool dialogUp() const;
    // fn now when between runs, else at the end of the run going on (with
    // the notice waiting, when not empty).
    void whenBetweenRuns(const QString& waiting, std::function<void()> fn);
    // The slot chooser, modal: the index of the slot chosen, or SlotChooser's kNewSlot or kCancelled.
    int choose(const QList<SaveSlot>& saves, bool saving);
    void save(const QString& replacing = {});
    void load(const QString& file, const QString& described);
    void notice(const QString& text);
    bool gameTakes(int key) const;

    QtPlatform& p_;
    Game& game_;
    QString folder_;
    QTimer poll_;
    std::vector<std::function<void()>> pending_;
    class SlotChooser* chooser_ = nullptr;
};

}  // namespace kl
