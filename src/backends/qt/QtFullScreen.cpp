/*
 * Switches the game's window to full screen and back, refitting the game's scale each time. F11
 * and Escape only ask the window to change; entered() and left() do the rest when eventFilter()
 * sees the new state, so a change from outside takes the same path.
 */
#include "backends/qt/QtFullScreen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <utility>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtScaleControl.h"
#include "backends/qt/QtWindow.h"

namespace kl {

QtFullScreen::QtFullScreen(QtPlatform& platform, QtScaleControl& scale, std::function<bool()> gameTakesKeys)
    : p_(platform), scale_(scale), gameTakesKeys_(std::move(gameTakesKeys)) {}

void QtFullScreen::install() {
    QtWindow& w = p_.qtWindow();
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), &w);
    f11->setContext(Qt::WindowShortcut);
    connect(f11, &QShortcut::activated, this, &QtFullScreen::toggle);
    w.installEventFilter(this);
    // Before the game's own key handling (filters run latest first).
    w.fieldWidget()->installEventFilter(this);
}

void QtFullScreen::toggle() {
    QtWindow& w = p_.qtWindow();
    if (w.isFullScreen()) w.showNormal();
    else w.showFullScreen();
}

// Escape is swallowed only in full screen and when the game does not want it; with no
// gameTakesKeys_ set, it counts as unwanted.
bool QtFullScreen::eventFilter(QObject* obj, QEvent* ev) {
    QtWindow& w = p_.qtWindow();
    if (ev->type() == QEvent::KeyPress && active_ && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape &&
        !(gameTakesKeys_ && gameTakesKeys_())) {
        w.showNormal();
        return true;
    }
    if (obj != &w) return false;
    // Other state changes, such as minimising, arrive here too; active_ keeps entered() and left()
    // to real switches.
    if (ev->type() == QEvent::WindowStateChange) {
        // Also when the window manager made the change.
        if (w.isFullScreen() && !active_) entered();
        else if (!w.isFullScreen() && active_) left();
    }
    return false;
}

void QtFullScreen::entered() {
    active_ = true;
    QtWindow& w = p_.qtWindow();
    // Read before the change below, or left() would have only the fitted factor to go back to.
    factorBefore_ = scale_.factor();
    w.setMovesQuiet(true);
    w.setCentredLayout(true);
    scale_.change(scale_.fitting(true), false, true);
    p_.record("fullscreen", {{"on", true}, {"factor", scale_.factor()}});
}

void QtFullScreen::left() {
    active_ = false;
    QtWindow& w = p_.qtWindow();
    w.setCentredLayout(false);
    scale_.change(factorBefore_, false);
    // The window manager puts the window back at its place; that is no move of the user's.
    QTimer::singleShot(500, &w, [&w] { w.setMovesQuiet(false); });
    p_.record("fullscreen", {{"on", false}, {"factor", scale_.factor()}});
}

}  // namespace kl
