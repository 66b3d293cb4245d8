// The commands that control the master timer. ON TIMER (the script engine's
// block) sets its script and period and starts it.
#include "events/Timers.h"
#include "presentation/GameWindow.h"
#include "script/Commands.h"

namespace kl {

Flow Cmd_PAUSETIMER(GameWindow& w, ScriptRun&, const std::string&) {
    w.MasterTimer->setMode(0);  // the script stays
    return Flow::Next;
}

// Also when no ON TIMER has run: the timer ticks with its period and an empty script.
Flow Cmd_RESUMETIMER(GameWindow& w, ScriptRun&, const std::string&) {
    w.MasterTimer->setMode(2);
    return Flow::Next;
}

// The value is not truncated before the conversion (2.5 ticks give 41 ms);
// the period is set even when the expression reported an error, and a paused
// timer stays paused.
Flow Cmd_ADJUSTTIMER(GameWindow& w, ScriptRun&, const std::string& line) {
    w.MasterTimer->setPeriod(TicksToTimerPeriod(w.Math(ArgumentText(line, 11))));
    return Flow::Next;
}

Flow Cmd_STOPTIMER(GameWindow& w, ScriptRun&, const std::string&) {
    w.MasterTimer->setMode(0);
    w.TimerScript.clear();
    return Flow::Next;
}

}  // namespace kl
