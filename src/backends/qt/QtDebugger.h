// The debugger window of --debug, beside the game's: the game's scripts
// with their breakpoints (double-click a line, or F9), the variables and
// arrays (with a filter), the sprite slots, the card and the scripts
// running. At a stop the game is held (QtPlatform::holdGame: its window
// takes no input, its timers and its clock stand still) while an event loop
// of its own keeps this window and the game's painting going, until
// Continue, Step, Step Over or Step Out; nothing waits in a busy loop.
#pragma once

#include <QWidget>
#include <vector>

#include "automation/ScriptStops.h"
#include "presentation/GameScripts.h"

class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace kl {

struct Game;
class QtPlatform;

class QtDebugger : public QWidget {
public:
    QtDebugger(QtPlatform& platform, Game& game, ScriptStops& stops);
    ~QtDebugger() override;

    // Shows the window beside the game's (once the game is open).
    void start();
    // True while the game is held at a stop.
    bool holding() const { return held_ != nullptr; }
    // How the held game goes on (the buttons' actions).
    void go(ScriptStops::Go how);
    // The scripts listed, the one shown, and its lines' breakpoints.
    void showScript(const std::string& location);
    void toggleBreakpoint(size_t line);

    // What the window shows, for the tests.
    QComboBox* scriptList() const { return scripts_; }
    QListWidget* lineView() const { return lines_; }
    QLineEdit* filter() const { return filter_; }
    QTreeWidget* variables() const { return variables_; }
    QTreeWidget* sprites() const { return sprites_; }
    QListWidget* calls() const { return calls_; }
    QLabel* status() const { return status_; }
    // Everything read again from the game now (a timer does it while the game runs).
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ScriptStops::Go Stop(const StopPlace& at);
    void FillScriptList();
    void FillLines();
    void FillVariables();
    void FillSprites();
    void FillStatus();
    void LineActivated(QListWidgetItem* item);
    int ScriptIndexOf(const std::string& location) const;

    QtPlatform& platform_;
    Game& game_;
    ScriptStops& stops_;
    std::vector<GameScript> list_;
    int shown_ = -1;                 // the script of list_ shown
    std::string shownLocation_;      // its location (the list may change)
    std::vector<std::string> heldLines_;  // the lines shown of a script not in the list
    const StopPlace* at_ = nullptr;  // the stop while held
    QEventLoop* held_ = nullptr;
    ScriptStops::Go choice_ = ScriptStops::Go::Continue;

    QComboBox* scripts_;
    QListWidget* lines_;
    QLineEdit* filter_;
    QTreeWidget* variables_;
    QTreeWidget* sprites_;
    QListWidget* calls_;
    QLabel* status_;
    QPushButton *continue_, *step_, *over_, *out_, *pause_;
    QTimer* refresh_;
};

}  // namespace kl
