// What a platform does for the event interpreter: it makes each event of an
// events file happen as a person's input would, the headless platform by
// delivering it to its window in virtual time, the Qt platform by sending
// real Qt input events to its widgets.
#pragma once

#include <cstdint>
#include <string>

namespace kl {

class MenuItem;

// A queued answer for the next dialog: "ok", "cancel", "quit", or a text
// (answer text ...) or a path (answer file ...).
struct DialogAnswer {
    enum Kind { Ok, Cancel, Quit, Text, File } kind = Ok;
    std::string value;
};

class InputInjector {
public:
    virtual ~InputInjector() = default;
    // The mouse button pressed, moved while held, released, or the mouse
    // moved with the button up, at window coordinates.
    virtual void mouseDown(int x, int y) = 0;
    virtual void mouseDrag(int x, int y) = 0;
    virtual void mouseUp(int x, int y) = 0;
    virtual void mouseMove(int x, int y) = 0;
    virtual void mouseEnter() = 0;
    virtual void mouseExit() = 0;
    // One key: a character, or the text of a named key (base/Keys.h).
    virtual void key(const std::string& key) = 0;
    // A click on game button index (0 to 7), which is shown and enabled.
    virtual void clickButton(int index) = 0;
    // A menu choice as the user makes it; false when the item cannot be
    // chosen now (hidden, disabled, in a hidden menu).
    virtual bool chooseMenu(MenuItem& item) = 0;
    virtual void queueAnswer(const DialogAnswer& answer) = 0;
    // Time passes before the next event.
    virtual void waitTicks(int64_t ticks) = 0;
    virtual void moveWindow(int left, int top) = 0;
    virtual void closeWindow() = 0;
    // True once the player is quitting: the rest of a typed text is dropped.
    virtual bool quitting() const = 0;
};

}  // namespace kl
