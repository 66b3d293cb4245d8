/*
 * Turns scripted input into Qt events and paces their delivery. QtInput builds each mouse, key or
 * leave event itself and sends it synchronously, so its handlers have run by the time the call
 * returns; menu choices and dialog answers go through the menu view and the dialogs instead.
 * QtEventPump drives the player from single-shot timers, one step per timer, and takes the delay
 * to the next step from QtInput, where a wait has stored it. The state carried between events is
 * the widget that took the press and that pending delay.
 */
#include "backends/qt/QtInput.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "base/Menus.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtMenus.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"

namespace kl {

// Coordinates are the canvas's. A press picks the widget under the point, and drags and the
// release then stay with that widget even when the point leaves it, as with Qt's own mouse grab.
// With no press pending the widget under the point is used, or the canvas where no child is.
void QtInput::mouse(int type, int x, int y, bool held) {
    QWidget* canvas = p_.qtWindow().canvas();
    QWidget* target = pressed_;
    if (!target || type == QEvent::MouseButtonPress) {
        target = canvas->childAt(x, y);
        if (!target) target = canvas;
    }
    QPoint local = target->mapFrom(canvas, QPoint(x, y));
    QPoint global = canvas->mapToGlobal(QPoint(x, y));
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons = held ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent ev(QEvent::Type(type), local, local, global, button, buttons, Qt::NoModifier);
    QCursor::setPos(global);
    // The handler may delete the widget, so only a guarded pointer is kept after the event;
    // pressed_ then turns null instead of dangling.
    QPointer<QWidget> guard(target);
    QApplication::sendEvent(target, &ev);
    if (type == QEvent::MouseButtonPress) pressed_ = guard;
    if (type == QEvent::MouseButtonRelease) pressed_ = nullptr;
}

void QtInput::mouseDown(int x, int y) { mouse(QEvent::MouseButtonPress, x, y, true); }
void QtInput::mouseDrag(int x, int y) { mouse(QEvent::MouseMove, x, y, true); }
void QtInput::mouseUp(int x, int y) { mouse(QEvent::MouseButtonRelease, x, y, false); }
void QtInput::mouseMove(int x, int y) {
    // A move without the button ends a press still pending, so that the widget under the point
    // gets the event.
    pressed_ = nullptr;
    mouse(QEvent::MouseMove, x, y, false);
}

void QtInput::mouseEnter() {
    QWidget* canvas = p_.qtWindow().canvas();
    QPointF c(0, 0);
    QEnterEvent ev(c, c, canvas->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(canvas, &ev);
}

void QtInput::mouseExit() {
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(p_.qtWindow().canvas(), &ev);
}

void QtInput::key(const std::string& k) {
    // The focused widget; with no focus (a window not yet activated) the
    // game field when it can take the focus, else the window.
    QWidget* target = QApplication::focusWidget();
    QTextEdit* field = p_.qtWindow().fieldWidget();
    if (!target) target = field->isVisible() && field->isEnabled() ? static_cast<QWidget*>(field) : &p_.qtWindow();
    auto [code, text] = QtKeyOf(k);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void QtInput::clickButton(int index) {
    QtWindow& w = p_.qtWindow();
    // The click goes through the canvas point, so a hidden button is not found by childAt and gets
    // nothing.
    QWidget* b = w.buttonWidget(index);
    QPoint at = b->mapTo(w.canvas(), b->rect().center());
    mouseDown(at.x(), at.y());
    mouseUp(at.x(), at.y());
}

bool QtInput::chooseMenu(MenuItem& item) {
    // The enabling is brought up to date first, since both the model and the action are asked
    // whether the item can be chosen.
    p_.menuBar().refresh();
    if (!p_.menuBar().canChoose(item)) return false;
    QAction* a = p_.menuView().action(item);
    if (!a || !a->isEnabled() || !a->isVisible()) return false;
    a->trigger();
    return true;
}

void QtInput::queueAnswer(const DialogAnswer& answer) {
    switch (answer.kind) {
        case DialogAnswer::Ok: p_.qtDialogs().queueAnswer("ok"); break;
        case DialogAnswer::Cancel: p_.qtDialogs().queueAnswer("cancel"); break;
        case DialogAnswer::Quit: p_.qtDialogs().queueAnswer("quit"); break;
        case DialogAnswer::Text:
        case DialogAnswer::File: p_.qtDialogs().queueAnswer(answer.value); break;
    }
}

void QtInput::moveWindow(int left, int top) { p_.qtWindow().setPosition(left, top); }
void QtInput::closeWindow() { p_.qtWindow().close(); }
bool QtInput::quitting() const { return p_.quitRequested(); }

int QtInput::takeDelayMs() {
    // A wait of 30 ticks gives 500 ms. A wait of 0 ticks gives 0 and not 17, because only a
    // negative value means that no wait was asked for.
    int ms = waitMs_ >= 0 ? waitMs_ : 17;
    waitMs_ = -1;
    return ms;
}

void QtEventPump::start(int delayMs, std::function<void()> onDone) {
    onDone_ = std::move(onDone);
    p_.qtDialogs().setAutomated(true);
    schedule(delayMs);
}

void QtEventPump::schedule(int ms) { QTimer::singleShot(std::max(ms, 0), qApp, [this] { step(); }); }

void QtEventPump::step() {
    // Input waits while a script runs (its WAIT, a dialog, its line's yield).
    if (p_.insideScript()) {
        schedule(5);
        return;
    }
    if (!player_.step()) {
        if (onDone_) {
            // Moved out and cleared before the call, so that it runs once and a callback that
            // starts the pump again does not lose its new onDone.
            auto done = std::move(onDone_);
            onDone_ = nullptr;
            done();
        }
        return;
    }
    schedule(input_.takeDelayMs());
}

}  // namespace kl
