// Full screen for the game window: F11 (or the window manager's own request)
// shows the game centred on black at the largest whole factor that fits the
// screen; F11, or Escape when the game did not take the key, goes back. The
// game's own settings (a hidden title bar, the desktop shield) are untouched.
#pragma once

#include <QObject>
#include <functional>

namespace kl {

class QtPlatform;
class QtScaleControl;

class QtFullScreen : public QObject {
    Q_OBJECT
public:
    // gameTakesKeys: true when the game has a Key Down script for the card
    // shown (Escape is then the game's).
    QtFullScreen(QtPlatform& platform, QtScaleControl& scale, std::function<bool()> gameTakesKeys);
    // Takes F11 and the window's state changes from now on.
    void install();
    void toggle();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void entered();
    void left();
    QtPlatform& p_;
    QtScaleControl& scale_;
    std::function<bool()> gameTakesKeys_;
    bool active_ = false;
    int factorBefore_ = 1;
};

}  // namespace kl
