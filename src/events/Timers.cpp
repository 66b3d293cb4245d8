// The window's timers: the master timer runs the timer script at its period,
// the start-up timer runs the game's and the first card's open scripts once
// the window is shown, and dietimer closes the window.
#include "events/Timers.h"

#include "presentation/GameWindow.h"
#include "script/Numbers.h"

namespace kl {

int TicksToTimerPeriod(double ticks) { return TruncToInt(ticks * 16.66666666676717); }

void GameWindow::InstallTimerActions() {
    MasterTimer->setAction([this] { MasterTimer_Action(); });
    ScriptTimer->setAction([this] { ScriptTimer_Action(); });
    dietimer->setAction([this] { dietimer_Action(); });
}

void GameWindow::MasterTimer_Action() {
    // No other test: an empty script runs nothing, and the engine runs no
    // line once the game has stopped.
    ExecuteScript(TimerScript, CardLocation(", Timer 1"));
}

void GameWindow::ScriptTimer_Action() {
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
