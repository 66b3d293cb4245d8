/*
 * Plays the part of the user's mouse, keyboard and window controls for a window without a screen.
 * A press is hit-tested once and its target remembered; drags and the release are then judged by
 * that target and by whether the game claimed the press, so mouseDown must come before them.
 * Events go to the window's sink, and without one the game is told nothing, though the mouse
 * position is still kept up to date.
 */
#include "backends/headless/HeadlessInput.h"

#include "backends/headless/HeadlessPlatform.h"

namespace kl {

namespace {
// The right and bottom edges lie outside: left 5 with width 10 covers 5 to 14.
bool Contains(const Rect& r, int x, int y) { return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height; }
}  // namespace

// Takes x and y from the window's own top left corner. Buttons come before the field, and the
// lowest index wins where two overlap. A disabled button is still hit, so it shields the window
// behind it. button is set only when Target::Button is returned.
HeadlessInput::Target HeadlessInput::hit(int x, int y, int& button) const {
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

void HeadlessInput::mouseDown(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    // Set before the sink is called, so a handler that asks for the mouse position gets the new
    // one.
    p_.window().setMousePosition({x, y});
    int b = -1;
    pressed_ = hit(x, y, b);
    pressedButton_ = b;
    claimed_ = false;
    if (pressed_ == Target::Window && sink) claimed_ = sink->onMouseDown(x, y);
}

void HeadlessInput::mouseDrag(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    p_.window().setMousePosition({x, y});
    if (pressed_ == Target::Window && claimed_ && sink) sink->onMouseDrag(x, y);
}

void HeadlessInput::mouseUp(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    p_.window().setMousePosition({x, y});
    Target t = pressed_;
    // Cleared before the sink is called, so input arriving from within a handler finds no press
    // held.
    pressed_ = Target::None;
    if (t == Target::Window && claimed_ && sink) {
        claimed_ = false;
        sink->onMouseUp(x, y);
    } else if (t == Target::Button) {
        // A push button acts when released over itself.
        int b = -1;
        PushButton& pb = p_.window().button(pressedButton_);
        if (hit(x, y, b) == Target::Button && b == pressedButton_ && pb.enabled() && sink)
            sink->onButtonAction(pressedButton_);
    }
    claimed_ = false;
}

void HeadlessInput::mouseMove(int x, int y) {
    WindowEvents* sink = p_.window().eventSink();
    p_.window().setMousePosition({x, y});
    int b = -1;
    // Reported only with no press held and over the bare window, not over a visible button or the
    // field.
    if (pressed_ == Target::None && hit(x, y, b) == Target::Window && sink) sink->onMouseMove(x, y);
}

void HeadlessInput::mouseEnter() {
    if (WindowEvents* sink = p_.window().eventSink()) sink->onMouseEnter();
}

void HeadlessInput::mouseExit() {
    if (WindowEvents* sink = p_.window().eventSink()) sink->onMouseExit();
}

void HeadlessInput::key(const std::string& k) {
    WindowEvents* sink = p_.window().eventSink();
    if (!sink) return;
    HeadlessTextField& f = p_.window().headlessField();
    // The game field keeps the keyboard focus whenever it can take it.
    if (f.visible() && f.enabled()) {
        // The game sees the key first; the field types it only if the handler returns false.
        if (!sink->onFieldKeyDown(k)) f.typeKey(k);
    } else {
        sink->onKeyDown(k);
    }
}

void HeadlessInput::clickButton(int index) {
    // Goes straight to the action, without the visible, enabled and position tests a real click
    // passes through.
    if (WindowEvents* sink = p_.window().eventSink()) sink->onButtonAction(index);
}

bool HeadlessInput::chooseMenu(MenuItem& item) { return p_.menuBar().choose(item) != MenuBar::Choice::Unavailable; }

void HeadlessInput::queueAnswer(const DialogAnswer& answer) { p_.headlessDialogs().queue(answer); }

// While a socket is open or listening, every tick of the wait is also up to
// a tick of real time in which socket events are delivered as they come, so
// that a peer process can answer; the rest is virtual time only.
void HeadlessInput::waitTicks(int64_t ticks) {
    int64_t i = 0;
    for (; i < ticks && p_.socketsActive() && !p_.quitRequested(); ++i) {
        p_.pollSockets(17);
        p_.drainPosted();
        p_.advanceTicks(1);
    }
    // Spends what is left in one step: if the sockets go quiet after 4 of 10 ticks, the other 6
    // pass here. A quit during the loop drops the rest.
    if (i == 0 || !p_.quitRequested()) p_.advanceTicks(ticks - i);
}

void HeadlessInput::moveWindow(int left, int top) {
    p_.window().setPosition(left, top);
    if (WindowEvents* sink = p_.window().eventSink()) sink->onMoved();
}

void HeadlessInput::closeWindow() {
    // The game hears of the close while the window is still shown; hiding and quitting follow
    // whatever it does.
    if (WindowEvents* sink = p_.window().eventSink()) sink->onClose();
    p_.window().hide();
    p_.quit(0);
}

bool HeadlessInput::quitting() const { return p_.quitRequested(); }

}  // namespace kl
