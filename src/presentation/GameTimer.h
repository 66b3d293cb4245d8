// A timer of the game window, as the game's scripts see it: mode 0 off, 1 one
// tick, 2 a tick every period (milliseconds). The rules live here, whatever
// the system timer underneath: a tick never starts while a script runs (a
// single tick waits for its turn, a repeating one skips), and ticks never
// overlap.
#pragma once

#include <functional>
#include <memory>

#include "platform/Platform.h"

namespace kl {

class GameTimer {
public:
    // busy tells whether a script runs at the moment.
    GameTimer(Platform& p, std::function<bool()> busy);
    int mode() const { return mode_; }
    void setMode(int mode);
    int period() const { return period_; }
    void setPeriod(int ms);
    void setAction(std::function<void()> action) { action_ = std::move(action); }

private:
    void apply();
    void tick();
    std::unique_ptr<Timer> timer_;
    std::function<bool()> busy_;
    std::function<void()> action_;
    int mode_ = 0, period_ = 0;
    bool running_ = false;
};

}  // namespace kl
