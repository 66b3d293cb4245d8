// The About box and the desktop shield without a window system: their state,
// and the clicks a test or an events file makes on them.
#pragma once

#include "platform/ShellWindows.h"

namespace kl {

class HeadlessAboutBox : public AboutBox {
public:
    // Text wraps at whole words with a fixed width of 7 pixels a character
    // and 16 pixels a line, so heights are the same on every machine.
    int textHeight(const std::string& text, int width) override;
    void show(const AboutLayout& l) override {
        layout_ = l;
        visible_ = true;
    }
    void close() override { visible_ = false; }
    bool visible() const override { return visible_; }
    const AboutLayout& layout() const override { return layout_; }
    void setOnOk(std::function<void()> fn) override { onOk_ = std::move(fn); }
    void setOnAddressClicked(std::function<void()> fn) override { onAddress_ = std::move(fn); }
    void pressOk() {
        if (visible_ && onOk_) onOk_();
    }
    void clickAddress() {
        if (visible_ && onAddress_) onAddress_();
    }

private:
    AboutLayout layout_;
    bool visible_ = false;
    std::function<void()> onOk_, onAddress_;
};

class HeadlessDesktopShield : public DesktopShield {
public:
    void show(const Rect& r) override {
        geom_ = r;
        visible_ = true;
    }
    bool visible() const override { return visible_; }
    Rect geometry() const override { return geom_; }
    void setOnMoved(std::function<void()> fn) override { onMoved_ = std::move(fn); }
    void setOnActivate(std::function<void()> fn) override { onActivate_ = std::move(fn); }
    void setOnMouseDown(std::function<void()> fn) override { onMouseDown_ = std::move(fn); }
    // A click on the shield: it comes to the front, then takes the press.
    void click() {
        if (!visible_) return;
        if (onActivate_) onActivate_();
        if (onMouseDown_) onMouseDown_();
    }
    void moveTo(int left, int top) {
        geom_.left = left;
        geom_.top = top;
        if (onMoved_) onMoved_();
    }

private:
    Rect geom_;
    bool visible_ = false;
    std::function<void()> onMoved_, onActivate_, onMouseDown_;
};

}  // namespace kl
