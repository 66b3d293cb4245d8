// The headless platform's input as a person would make it: a press goes to
// the push button or the text field under the mouse, or else to the window
// (and only a press the game claims is followed by drags and the release);
// keys go to the text field while it can take the focus, or else to the window.
#pragma once

#include "automation/InputInjector.h"

namespace kl {

class HeadlessPlatform;

class HeadlessInput : public InputInjector {
public:
    explicit HeadlessInput(HeadlessPlatform& p) : p_(p) {}
    void mouseDown(int x, int y) override;
    void mouseDrag(int x, int y) override;
    void mouseUp(int x, int y) override;
    void mouseMove(int x, int y) override;
    void mouseEnter() override;
    void mouseExit() override;
    void key(const std::string& key) override;
    void clickButton(int index) override;
    bool chooseMenu(MenuItem& item) override;
    void queueAnswer(const DialogAnswer& answer) override;
    void waitTicks(int64_t ticks) override;
    void moveWindow(int left, int top) override;
    void closeWindow() override;
    bool quitting() const override;

private:
    enum class Target { None, Window, Button, Field, Other };
    Target hit(int x, int y, int& button) const;

    HeadlessPlatform& p_;
    Target pressed_ = Target::None;
    int pressedButton_ = -1;
    bool claimed_ = false;
};

}  // namespace kl
