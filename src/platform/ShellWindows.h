// The small windows around the game window: the About box, the desktop
// shield and the text window. The core decides their content and geometry; a platform
// shows them and reports the user's clicks.
#pragma once

#include <functional>
#include <string>

#include "base/Types.h"

namespace kl {

// Where the About box's controls stand, in window coordinates.
struct AboutLayout {
    int width = 320, height = 228;
    Rect text{20, 14, 280, 120};      // StaticText1: the About text
    Rect credit{20, 146, 280, 15};    // PlainText(0): the credit line
    Rect address{20, 160, 280, 16};   // PlainText(1): the maker's web address
    Rect link{43, 160, 235, 16};      // Canvas1: click target over the address
    Rect ok{126, 188, 69, 20};        // PushButton1, the default button
    std::string aboutText, creditText, addressText;
    Color addressColor{19, 27, 168};
};

class AboutBox {
public:
    virtual ~AboutBox() = default;
    // Height of text wrapped to width pixels in the box's text font ("System" 13).
    virtual int textHeight(const std::string& text, int width) = 0;
    virtual void show(const AboutLayout& layout) = 0;
    virtual void close() = 0;
    virtual bool visible() const = 0;
    virtual const AboutLayout& layout() const = 0;
    virtual void setOnOk(std::function<void()> fn) = 0;
    // A press on the address is claimed; the release calls fn.
    virtual void setOnAddressClicked(std::function<void()> fn) = 0;
};

class DesktopShield {
public:
    virtual ~DesktopShield() = default;
    virtual void show(const Rect& r) = 0;  // screen coordinates
    virtual bool visible() const = 0;
    virtual Rect geometry() const = 0;
    virtual void setOnMoved(std::function<void()> fn) = 0;
    virtual void setOnActivate(std::function<void()> fn) = 0;
    virtual void setOnMouseDown(std::function<void()> fn) = 0;
};

// The text window's design: resizable, with one scrolling multi-line field
// whose edges keep their distances to the window's.
struct TextWindowLayout {
    static constexpr int kWidth = 400, kHeight = 250;
    static constexpr int kMinSize = 64, kMaxSize = 32000;
    static constexpr int kFontSize = 12;
    // The field for a window of this size: 20, 14, 360 by 216 at 400 by 250.
    static Rect Field(int width, int height) { return {20, 14, width - 40, height - 34}; }
};

// One shared, non-modal window showing a title and a text. Closing it (its
// close box, or File Close while it is in front) ends it; the next show
// starts a fresh one at the default size.
class TextWindow {
public:
    virtual ~TextWindow() = default;
    virtual bool isOpen() const = 0;
    // The content area on the screen; a window not open gives the default
    // size, as a fresh one would have.
    virtual Rect geometry() const = 0;
    // Opens the window when it is not open, then shows title and text with
    // its content area at geometry (screen coordinates).
    virtual void show(const std::string& title, const std::string& text, const Rect& geometry) = 0;
    virtual void close() = 0;
    // The last title and text shown (kept after closing).
    virtual std::string title() const = 0;
    virtual std::string text() const = 0;
    // True while it is the window in front: the menu bar acts for it.
    virtual bool isActive() const = 0;
};

}  // namespace kl
