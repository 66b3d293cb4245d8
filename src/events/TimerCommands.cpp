// The commands that control the master timer. ON TIMER (the script engine's
// block) sets its script and period and starts it.
#include "events/Timers.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"

namespace kl {

Flow Cmd_PAUSETIMER(GameWindow& w, ScriptRun& run, const std::string&) {
    w.timers.MasterTimer.setMode(0);  // the script stays
    return Flow::Next;
}

// Also when no ON TIMER has run: the timer ticks with its period and an empty script.
Flow Cmd_RESUMETIMER(GameWindow& w, ScriptRun& run, const std::string&) {
    w.timers.MasterTimer.setMode(2);
    return Flow::Next;
}

// The value is not truncated before the conversion (2.5 ticks give 41 ms);
// the period is set even when the expression reported an error, and a paused
// timer stays paused.
Flow Cmd_ADJUSTTIMER(GameWindow& w, ScriptRun& run, const std::string& line) {
    w.timers.MasterTimer.setPeriod(TicksToTimerPeriod(w.Math(run.Args())));
    return Flow::Next;
}

Flow Cmd_STOPTIMER(GameWindow& w, ScriptRun& run, const std::string&) {
    w.timers.MasterTimer.setMode(0);
    w.timers.TimerScript.clear();
    return Flow::Next;
}

// ON TIMER: the block's lines become the timer script, run every ticks.
void GameWindow::StartTimerBlock(const std::string& body, int ticks) {
    timers.TimerScript = body;
    timers.MasterTimer.setMode(0);
    timers.MasterTimer.setPeriod(TicksToTimerPeriod(ticks));
    timers.MasterTimer.setMode(2);
}

namespace {
const KeywordRow kRows[] = {
    {"PAUSETIMER", Match::Whole, OnWindow<Cmd_PAUSETIMER>},
    {"RESUMETIMER", Match::Whole, OnWindow<Cmd_RESUMETIMER>},
    {"ADJUSTTIMER", Match::Whole, OnWindow<Cmd_ADJUSTTIMER>},
    {"STOPTIMER", Match::Whole, OnWindow<Cmd_STOPTIMER>},
};
}  // namespace

void AddEventBuiltins(script::Engine& e) { e.AddBuiltins(kRows); }

}  // namespace kl
