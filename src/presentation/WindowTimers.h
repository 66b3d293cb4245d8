// The game window's three timers and the script the master timer runs. The
// master timer runs TimerScript (ON TIMER ... END TIMER) at its period, the
// start-up timer ScriptTimer runs the game's and the first card's open
// scripts once the window is shown, and dietimer closes the window; their
// actions are the window's events (events/Timers.cpp).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "presentation/GameTimer.h"

namespace kl {

struct WindowTimers {
    // busy tells whether a script runs at the moment.
    WindowTimers(Platform& p, const std::function<bool()>& busy)
        : MasterTimer(p, busy), ScriptTimer(p, busy), dietimer(p, busy) {
        MasterTimer.setPeriod(1000);
        ScriptTimer.setPeriod(1);
        dietimer.setPeriod(1);
    }

    GameTimer MasterTimer;
    GameTimer ScriptTimer;
    GameTimer dietimer;
    std::string TimerScript;
};

}  // namespace kl
