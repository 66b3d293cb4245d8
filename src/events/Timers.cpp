// The window's timers: the master timer runs the timer script at its period,
// the start-up timer runs the game's and the first card's open scripts once
// the window is shown, and dietimer closes the window.
#include "events/Timers.h"

#include "presentation/GameWindow.h"
#include "script/Numbers.h"

namespace kl {

int TicksToTimerPeriod(double ticks) { return TruncToInt(ticks * 16.66666666676717); }

void GameWindow::InstallTimerActions() {
    timers.MasterTimer.setAction([this] { MasterTimer_Action(); });
    timers.ScriptTimer.setAction([this] { ScriptTimer_Action(); });
    timers.dietimer.setAction([this] { dietimer_Action(); });
}

void GameWindow::MasterTimer_Action() {
    if (engine.runDepth > 0) return;  // a tick never starts while another script runs
    // No other test: an empty script runs nothing, and the engine runs no
    // line once the game has stopped.
    ExecuteScript(timers.TimerScript, CardLocation(", Timer 1"));
}

void GameWindow::ScriptTimer_Action() {
    if (engine.runDepth > 0) {
        timers.ScriptTimer.setMode(1);  // its turn comes when the running script has ended
        return;
    }
    ExecuteScript(game.GlobalScript(kGlobalOpenGame), "Global Open Game Event");
    if (!game.Running) return;
    auto c = CurrentCard();
    ExecuteScript(c ? c->Scripts[kCardOpen] : std::string(), CardLocation(", Open Card Event"));
}

void GameWindow::dietimer_Action() {
    onClose();
    win.hide();
}

}  // namespace kl
