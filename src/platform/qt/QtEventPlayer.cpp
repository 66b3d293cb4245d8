/*
 * Replays a list of scripted events by sending Qt events straight to the widgets of the game
 * window. A chain of single-shot timers drives it: each step delivers one event and then schedules
 * the next, so the event loop runs in between. While a script is running the step only polls and
 * consumes nothing. Dialog answers are not delivered to a widget but queued for the dialog that
 * will need them, and the widget that took a mouse press is remembered until the release.
 */
#include "platform/qt/QtEventPlayer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "platform/Menus.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtMenus.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWindow.h"

namespace kl {

namespace {

// The Qt key for one of the game's key strings.
std::pair<int, QString> QtKey(const std::string& k) {
    static const std::pair<const char*, int> named[] = {
        {"\r", Qt::Key_Return},   {"\x03", Qt::Key_Enter}, {"\t", Qt::Key_Tab},   {"\x08", Qt::Key_Backspace},
        {"\x7f", Qt::Key_Delete}, {"\x1b", Qt::Key_Escape}, {"\x1c", Qt::Key_Left}, {"\x1d", Qt::Key_Right},
        {"\x1e", Qt::Key_Up},     {"\x1f", Qt::Key_Down},
    };
    // The "\x03" key keeps its own code, Key_Enter, but carries the same "\r" text as Return.
    for (auto& [text, key] : named)
        if (k == text) return {key, k == "\r" || k == "\x03" ? QString("\r") : QString::fromLatin1(text)};
    QString t = QString::fromStdString(k);
    // Qt's codes for letter keys are the uppercase characters, so "a" gives key 65 with the text
    // still "a". An empty string gives key 0.
    int key = t.isEmpty() ? 0 : int(t.toUpper().at(0).unicode());
    return {key, t};
}

}  // namespace

void QtEventPlayer::start(int delayMs, std::function<void()> onDone) {
    onDone_ = std::move(onDone);
    // A dialog opened from here on answers itself, even one that appears before the first event is
    // delivered.
    p_.qtDialogs().setAutomated(true);
    schedule(delayMs);
}

// The timer holds a bare this, so the player has to outlive a pending step. Negative delays are
// raised to 0.
void QtEventPlayer::schedule(int ms) { QTimer::singleShot(std::max(ms, 0), qApp, [this] { step(); }); }

void QtEventPlayer::step() {
    // Input waits while a script runs (its WAIT, a dialog, its line's yield).
    if (p_.insideScript()) {
        // next_ is untouched, so the same event is tried again 5 ms later.
        schedule(5);
        return;
    }
    if (next_ >= events_.size()) {
        if (onDone_) {
            // Moved out and cleared before the call, so it runs once and may itself set a new
            // callback through start().
            auto done = std::move(onDone_);
            onDone_ = nullptr;
            done();
        }
        return;
    }
    const ScriptedEvent& e = events_[next_++];
    // This returns only after the widgets' handlers do. If a click opens a dialog within its
    // handler, the answer must therefore have been queued by an earlier event.
    deliver(e);
    // Ticks are sixtieths of a second: a wait of 30 gives 30 * 1000 / 60 = 500 ms. Other events
    // are spaced 17 ms, about one tick.
    schedule(e.kind == ScriptedEvent::Wait ? int(e.ticks * 1000 / 60) : 17);
}

// Sends one mouse event at a canvas position. A press picks the child widget under the point, or
// the canvas itself; until the release, later events go to that same widget even when the point
// has left it, as with Qt's own mouse grab.
void QtEventPlayer::mouse(int type, int x, int y, bool held) {
    QtWindow& w = p_.qtWindow();
    QWidget* canvas = w.canvas();
    QWidget* target = pressed_;
    if (!target || type == QEvent::MouseButtonPress) {
        target = canvas->childAt(x, y);
        if (!target) target = canvas;
    }
    QPoint local = target->mapFrom(canvas, QPoint(x, y));
    QPoint global = canvas->mapToGlobal(QPoint(x, y));
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // These are the buttons down after the event, so a release names the left button as its cause
    // but no longer lists it here.
    Qt::MouseButtons buttons = held ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent ev(QEvent::Type(type), local, local, global, button, buttons, Qt::NoModifier);
    QCursor::setPos(global);
    // Handling the event may delete the widget; the guard then turns null, and pressed_ with it,
    // instead of keeping a stale address.
    QPointer<QWidget> guard(target);
    QApplication::sendEvent(target, &ev);
    if (type == QEvent::MouseButtonPress) pressed_ = guard;
    if (type == QEvent::MouseButtonRelease) pressed_ = nullptr;
}

void QtEventPlayer::key(const std::string& k) {
    // The focused widget; with no focus (a window not yet activated) the
    // game field when it can take the focus, else the window.
    QWidget* target = QApplication::focusWidget();
    QTextEdit* field = p_.qtWindow().fieldWidget();
    if (!target) target = field->isVisible() && field->isEnabled() ? static_cast<QWidget*>(field) : &p_.qtWindow();
    auto [code, text] = QtKey(k);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void QtEventPlayer::deliver(const ScriptedEvent& e) {
    QtWindow& w = p_.qtWindow();
    switch (e.kind) {
        case ScriptedEvent::Click:
            mouse(QEvent::MouseButtonPress, e.x, e.y, true);
            mouse(QEvent::MouseButtonRelease, e.x, e.y, false);
            break;
        case ScriptedEvent::Down: mouse(QEvent::MouseButtonPress, e.x, e.y, true); break;
        case ScriptedEvent::Drag: mouse(QEvent::MouseMove, e.x, e.y, true); break;
        case ScriptedEvent::Up: mouse(QEvent::MouseButtonRelease, e.x, e.y, false); break;
        case ScriptedEvent::Move:
            // Forgetting the pressed widget makes a plain move go to whatever lies under the
            // point.
            pressed_ = nullptr;
            mouse(QEvent::MouseMove, e.x, e.y, false);
            break;
        case ScriptedEvent::Enter: {
            QPointF c(0, 0);
            QEnterEvent ev(c, c, w.canvas()->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(w.canvas(), &ev);
            break;
        }
        case ScriptedEvent::Exit: {
            QEvent ev(QEvent::Leave);
            QApplication::sendEvent(w.canvas(), &ev);
            break;
        }
        case ScriptedEvent::Key: key(e.text); break;
        case ScriptedEvent::Type:
            for (const std::string& k : KeysOf(e.text)) key(k);
            break;
        case ScriptedEvent::Button: {
            // Button numbers in the events count from 1, the window's from 0. A hidden button is
            // skipped.
            QWidget* b = w.buttonWidget(e.x - 1);
            if (!b->isVisible()) break;
            // The click goes through the ordinary hit test at the button's centre, so a widget
            // lying over that point would receive it instead.
            QPoint at = b->mapTo(w.canvas(), b->rect().center());
            mouse(QEvent::MouseButtonPress, at.x(), at.y(), true);
            mouse(QEvent::MouseButtonRelease, at.x(), at.y(), false);
            break;
        }
        case ScriptedEvent::Menu:
            if (MenuItem* item = p_.menuBar().find(e.text)) {
                // Item states are brought up to date first, since the enabled and visible tests
                // below read the action.
                p_.menuBar().refresh();
                if (QAction* a = p_.menuView().action(*item); a && a->isEnabled() && a->isVisible()) a->trigger();
            }
            break;
        case ScriptedEvent::AnswerOk: p_.qtDialogs().queueAnswer("ok"); break;
        case ScriptedEvent::AnswerCancel: p_.qtDialogs().queueAnswer("cancel"); break;
        case ScriptedEvent::AnswerQuit: p_.qtDialogs().queueAnswer("quit"); break;
        case ScriptedEvent::AnswerText:
        case ScriptedEvent::AnswerFile: p_.qtDialogs().queueAnswer(e.text); break;
        case ScriptedEvent::Wait: break;  // the next event is scheduled after the wait
        case ScriptedEvent::WindowMove: w.setPosition(e.x, e.y); break;
        case ScriptedEvent::Close: w.close(); break;
    }
}

}  // namespace kl
