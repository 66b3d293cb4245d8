// The events of an events file as real Qt input: mouse and key events sent to
// the widget under the point or with the focus, menu actions triggered, the
// window moved or closed. QtEventPump gives the interpreter one event at a
// time while no script runs, about one a sixtieth of a second, and lets a
// wait pass as real time.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "automation/EventPlayer.h"
#include "automation/InputInjector.h"

namespace kl {

class QtPlatform;

class QtInput : public InputInjector {
public:
    explicit QtInput(QtPlatform& p) : p_(p) {}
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
    void waitTicks(int64_t ticks) override { waitMs_ = int(ticks * 1000 / 60); }
    void moveWindow(int left, int top) override;
    void closeWindow() override;
    bool quitting() const override;
    // The real time before the next event (a wait's, or else one tick's); once.
    int takeDelayMs();

private:
    void mouse(int type, int x, int y, bool held);

    QtPlatform& p_;
    QPointer<QWidget> pressed_;
    int waitMs_ = -1;
};

class QtEventPump {
public:
    QtEventPump(QtPlatform& p, EventPlayer& player, QtInput& input) : p_(p), player_(player), input_(input) {}
    // Starts delivering after delayMs (dialogs are answered from now on);
    // onDone runs once when the events have run out.
    void start(int delayMs, std::function<void()> onDone);

private:
    void schedule(int ms);
    void step();

    QtPlatform& p_;
    EventPlayer& player_;
    QtInput& input_;
    std::function<void()> onDone_;
};

}  // namespace kl
