// The text window without a window system: its state, and a "textwindow"
// transcript record each time it is shown.
#pragma once

#include "platform/ShellWindows.h"

namespace kl {

class HeadlessPlatform;

class HeadlessTextWindow : public TextWindow {
public:
    explicit HeadlessTextWindow(HeadlessPlatform& p) : p_(p) {}
    bool isOpen() const override { return open_; }
    Rect geometry() const override;
    void show(const std::string& title, const std::string& text, const Rect& geometry) override;
    void close() override { open_ = active_ = false; }
    std::string title() const override { return title_; }
    std::string text() const override { return text_; }
    // A shown window comes to the front; a test may send it behind.
    bool isActive() const override { return open_ && active_; }
    void setActive(bool a) { active_ = a; }

private:
    HeadlessPlatform& p_;
    bool open_ = false, active_ = false;
    std::string title_, text_;
    Rect geom_;
};

}  // namespace kl
