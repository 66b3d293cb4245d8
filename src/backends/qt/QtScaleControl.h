// The game window's scale while the game plays: fitted to the screen before
// the window is first shown, changed with Ctrl+Plus, Ctrl+Minus and Ctrl+0
// (auto), and remembered per game with the window's place.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace kl {

class QtPlatform;
struct Game;

class QtScaleControl : public QObject {
    Q_OBJECT
public:
    // asked: the --scale factor (0 for auto); started: what ApplyWindowScale
    // returned (-1 when the user's QT_SCALE_FACTOR rules).
    QtScaleControl(QtPlatform& platform, int asked, int started);
    // Once the application exists: the factor for a window of the usual
    // size, so that the library and the start-up alerts are drawn at it.
    void start();
    // The game at key is to be played: its remembered factor (unless one was
    // asked for), the fit when its window is first shown, the shortcuts.
    // Without remember (automated runs) nothing is remembered or restored.
    void forGame(const QString& key, Game& game, bool remember);
    // After the game has opened: the window goes back to its remembered
    // place, unless the game centres itself.
    void restorePlace();
    // When the game has ended: the factor chosen with the keys and the
    // window's place are remembered.
    void save();

    int factor() const { return factor_; }
    // The largest factor at which the window fits the screen's available
    // area: kScreenShare of it, or all of it for full screen.
    int fitting(bool wholeScreen = false) const;
    // Changes the factor while the window is shown (within 1 and fitting());
    // false when it stays. chosen: a choice of the user's, to remember.
    bool change(int factor, bool chosen = true, bool wholeScreen = false);
    bool live() const;

private:
    void installShortcuts();
    static void settle(QWidget& w, std::function<void()> then);
    void fitBeforeShow();
    QtPlatform& p_;
    int asked_;
    int factor_ = 1;
    bool userFactor_;  // QT_SCALE_FACTOR set by the user: the factor is theirs
    bool chosen_ = false;  // changed with the keys (or Ctrl+0 back to auto)
    bool forgetChoice_ = false;
    QString key_;
    Game* game_ = nullptr;
};

}  // namespace kl
