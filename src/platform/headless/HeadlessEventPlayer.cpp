/*
 * Turns scripted events one by one into calls on the window's event sink, the text field, the menu
 * bar, the dialog queue and the virtual clock. step walks the list and deliver picks the action by
 * the event's kind. A press records in pressed_, pressedButton_ and claimed_ what was hit and
 * whether the sink took it. Later drags, moves and the release are judged by that record, so a
 * Down must come before its Drag and Up.
 */
#include "platform/headless/HeadlessEventPlayer.h"

#include "platform/headless/HeadlessPlatform.h"

namespace kl {

namespace {
bool Contains(const Rect& r, int x, int y) { return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height; }
}  // namespace

bool HeadlessEventPlayer::step() {
    if (next_ >= events_.size()) return false;
    deliver(events_[next_++]);
    return true;
}

void HeadlessEventPlayer::warn(const ScriptedEvent& e, const std::string& what) {
    warnings_.push_back("events line " + std::to_string(e.line) + ": " + what);
}

// Buttons are tried before the field, lowest index first, so where they overlap button 0 wins over
// button 1. A disabled button still counts as hit and covers what lies under it. button is written
// only when Target::Button is returned, so callers set it to -1 first.
HeadlessEventPlayer::Target HeadlessEventPlayer::hit(int x, int y, int& button) const {
    HeadlessWindow& w = p_.window();
    Rect g = w.geometry();
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return Target::Other;
    for (int i = 0; i < 8; ++i) {
        PushButton& b = w.button(i);
        if (b.visible() && Contains(b.geometry(), x, y)) {
            button = i;
            return Target::Button;
        }
    }
    TextField& f = w.field();
    if (f.visible() && Contains(f.geometry(), x, y)) return Target::Field;
    return Target::Window;
}

void HeadlessEventPlayer::press(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    p_.window().setMousePosition({x, y});
    int b = -1;
    pressed_ = hit(x, y, b);
    pressedButton_ = b;
    claimed_ = false;
    if (pressed_ == Target::Window && sink) claimed_ = sink->onMouseDown(x, y);
}

void HeadlessEventPlayer::release(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    p_.window().setMousePosition({x, y});
    Target t = pressed_;
    // Cleared before the callbacks below, so code they run no longer finds a press in progress; t
    // keeps the target for this release.
    pressed_ = Target::None;
    if (t == Target::Window && claimed_ && sink) {
        claimed_ = false;
        sink->onMouseUp(x, y);
    } else if (t == Target::Button) {
        // A push button acts when released over itself.
        int b = -1;
        PushButton& pb = p_.window().button(pressedButton_);
        // Down on button 2 and up on button 3 does nothing. enabled is read at the release, so a
        // button disabled after the press stays silent.
        if (hit(x, y, b) == Target::Button && b == pressedButton_ && pb.enabled() && sink)
            sink->onButtonAction(pressedButton_);
    }
    claimed_ = false;
}

void HeadlessEventPlayer::key(const std::string& k) {
    WindowEvents* sink = p_.window().eventSink();
    if (!sink) return;
    HeadlessTextField& f = p_.window().headlessField();
    // The game field keeps the keyboard focus whenever it can take it.
    if (f.visible() && f.enabled()) {
        if (!sink->onFieldKeyDown(k)) f.typeKey(k);
    } else {
        sink->onKeyDown(k);
    }
}

void HeadlessEventPlayer::deliver(const ScriptedEvent& e) {
    HeadlessWindow& w = p_.window();
    WindowEvents* sink = w.eventSink();
    switch (e.kind) {
        case ScriptedEvent::Click:
            press(e.x, e.y);
            release(e.x, e.y);
            break;
        case ScriptedEvent::Down: press(e.x, e.y); break;
        case ScriptedEvent::Up: release(e.x, e.y); break;
        case ScriptedEvent::Drag:
            w.setMousePosition({e.x, e.y});
            // No hit test here: once the sink has claimed the press, drags reach it even over a
            // button or outside the window.
            if (pressed_ == Target::Window && claimed_ && sink) sink->onMouseDrag(e.x, e.y);
            break;
        case ScriptedEvent::Move: {
            w.setMousePosition({e.x, e.y});
            int b = -1;
            if (pressed_ == Target::None && hit(e.x, e.y, b) == Target::Window && sink) sink->onMouseMove(e.x, e.y);
            break;
        }
        case ScriptedEvent::Enter:
            if (sink) sink->onMouseEnter();
            break;
        case ScriptedEvent::Exit:
            if (sink) sink->onMouseExit();
            break;
        case ScriptedEvent::Key: key(e.text); break;
        case ScriptedEvent::Type:
            for (const std::string& k : KeysOf(e.text)) {
                // Tested before each key, because an earlier key of the same text may have made
                // the sink quit.
                if (p_.quitRequested()) break;
                key(k);
            }
            break;
        case ScriptedEvent::Button: {
            // The script counts buttons from 1, the window from 0: e.x 1 is button(0). No press is
            // simulated, so pressed_ stays as it was.
            PushButton& b = w.button(e.x - 1);
            if (!b.visible() || !b.enabled()) warn(e, "button " + std::to_string(e.x) + " is not there to click");
            else if (sink) sink->onButtonAction(e.x - 1);
            break;
        }
        case ScriptedEvent::Menu: {
            MenuBar::Choice c = p_.menuBar().choose(e.text);
            if (c == MenuBar::Choice::NotFound) warn(e, "no menu item " + e.text);
            else if (c == MenuBar::Choice::Unavailable) warn(e, "menu item " + e.text + " cannot be chosen now");
            break;
        }
        // Answers wait in the queue until a dialog takes one, so they must come before the event
        // that opens the dialog.
        case ScriptedEvent::AnswerOk: p_.headlessDialogs().queue({DialogAnswer::Ok, ""}); break;
        case ScriptedEvent::AnswerCancel: p_.headlessDialogs().queue({DialogAnswer::Cancel, ""}); break;
        case ScriptedEvent::AnswerQuit: p_.headlessDialogs().queue({DialogAnswer::Quit, ""}); break;
        case ScriptedEvent::AnswerText: p_.headlessDialogs().queue({DialogAnswer::Text, e.text}); break;
        case ScriptedEvent::AnswerFile: p_.headlessDialogs().queue({DialogAnswer::File, e.text}); break;
        case ScriptedEvent::Wait: p_.advanceTicks(e.ticks); break;
        case ScriptedEvent::WindowMove:
            w.setPosition(e.x, e.y);
            if (sink) sink->onMoved();
            break;
        case ScriptedEvent::Close:
            // The sink hears of the closing before the window is hidden and the quit is requested,
            // so its handler still finds the window as it was.
            if (sink) sink->onClose();
            w.hide();
            p_.quit(0);
            break;
    }
}

}  // namespace kl
