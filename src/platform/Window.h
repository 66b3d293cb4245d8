// The game window as the core sees it: a surface the core composes into,
// eight push buttons, one styled text field, and the events a user makes.
// The Qt platform backs it with real widgets; the headless one with plain
// state that behaves the same wherever a script can observe it.
#pragma once

#include <string>
#include <vector>

#include "graphics/Picture.h"
#include "base/StyleRuns.h"
#include "base/Types.h"

namespace kl {

class PushButton {
public:
    virtual ~PushButton() = default;
    virtual Rect geometry() const = 0;
    virtual void setGeometry(const Rect& r) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool e) = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& c) = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool b) = 0;
    virtual bool italic() const = 0;
    virtual void setItalic(bool b) = 0;
    virtual bool underline() const = 0;
    virtual void setUnderline(bool b) = 0;
};

// The styled, multi-line text field of the game window. Positions and
// lengths count characters (code points) from 0, as the toolkit's field does.
class TextField {
public:
    virtual ~TextField() = default;
    virtual Rect geometry() const = 0;
    virtual void setGeometry(const Rect& r) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool e) = 0;
    virtual bool readOnly() const = 0;
    virtual void setReadOnly(bool r) = 0;

    virtual std::string text() const = 0;
    // The bytes of text(), without making it.
    virtual size_t textSize() const = 0;
    virtual void setText(const std::string& utf8) = 0;
    // Replaces the whole text and its style runs at once.
    virtual void setStyledText(const std::string& utf8, const StyleRuns& runs) = 0;
    virtual StyleRuns styleRuns() const = 0;
    virtual int selStart() const = 0;
    virtual int selLength() const = 0;
    virtual void setSelection(int start, int length) = 0;
    // The insertion point at the end of the text: setSelection(characters, 0)
    // without counting them.
    virtual void selectEnd() = 0;
    // Replaces the selection with text (styled like the text before it).
    virtual void insertText(const std::string& utf8) = 0;
    virtual void scrollToTop() = 0;
    virtual void scrollToEnd() = 0;
    // Style of the selection (SETFIELD... commands).
    virtual void setSelectionFont(const std::string& family) = 0;
    virtual void setSelectionSize(int points) = 0;
    virtual void setSelectionColor(Color c) = 0;
    virtual void setSelectionStyle(int styleBit, bool on) = 0;  // StyleRun::Bold ...
};

// What the window tells the core. Coordinates are window coordinates.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual bool onMouseDown(int x, int y) = 0;  // true claims the press
    virtual void onMouseDrag(int x, int y) = 0;
    virtual void onMouseUp(int x, int y) = 0;
    virtual void onMouseMove(int x, int y) = 0;
    virtual void onMouseEnter() = 0;
    virtual void onMouseExit() = 0;
    virtual bool onKeyDown(const std::string& key) = 0;  // the window's own key handling
    virtual void onMoved() = 0;
    virtual void onClose() = 0;
    virtual void onButtonAction(int index) = 0;  // push button 0..7
    // The text field: a key typed in it (return true to swallow the key),
    // and changes of its text or selection after the toolkit applied them.
    virtual bool onFieldKeyDown(const std::string& key) = 0;
    virtual void onFieldTextChange() = 0;
    virtual void onFieldSelChange() = 0;
    virtual void onPaint() = 0;
    // The player asked the game to end a second time, or the game did not
    // end within a second of being asked: it ends now, whatever its scripts
    // are doing (what they wrote is kept).
    virtual void onEndNow() {}
};

class Window {
public:
    virtual ~Window() = default;
    virtual void setEventSink(WindowEvents* sink) = 0;

    // Content area position on the screen and its size.
    virtual Rect geometry() const = 0;
    virtual void setPosition(int left, int top) = 0;
    virtual void setSize(int width, int height) = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& utf8) = 0;
    virtual Color backgroundColor() const = 0;
    virtual void setBackgroundColor(Color c) = 0;
    virtual bool visible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void bringToFront() = 0;
    // No close control; frameless when hideTitleBar.
    virtual void setDecorations(bool hideTitleBar) = 0;

    // The window's background surface, in window coordinates: the core draws
    // frames and the composed picture area here, then asks for a repaint.
    virtual Picture& surface() = 0;
    virtual void update(const Rect& r) = 0;
    // Asks for the drawing so far to be seen: the window shows it at its next
    // display frame, from the event loop (a script that does not yield is
    // seen at its yields), never from inside the call.
    virtual void flush() = 0;

    virtual PushButton& button(int index) = 0;  // 0..7
    virtual TextField& field() = 0;
    // The mouse position in window coordinates.
    virtual Point mousePosition() const = 0;
    // The push button (0..7) that has the keyboard focus, -1 for none: the
    // window shows it, so a save state keeps it. setFocusButton(-1) gives the
    // focus back to the field.
    virtual int focusButton() const { return -1; }
    virtual void setFocusButton(int) {}
};

}  // namespace kl
