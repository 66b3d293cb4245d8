#include "presentation/GameEnd.h"

#include "files/FileSlots.h"
#include "presentation/DialogTools.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"

namespace kl {

namespace GameMethods {

int GetWidthOffset(const Game& game) {
    switch (game.settings.WindowSize) {
        case 0: return -21;
        case 2: return 44;
        case 3: return 125;
        default: return 0;
    }
}

int GetHeightOffset(const Game& game) {
    switch (game.settings.WindowSize) {
        case 0: return -66;
        case 2: return 24;
        case 3: return 70;
        default: return 0;
    }
}

void CloseUpGame(Game& game) {
    Platform& p = game.platform;
    p.setBusyCursorEnabled(false);
    GameWindow* w = game.window.get();
    if (game.Running && w) {
        // No test of Running between the two: the close-game script runs even
        // when the close-card script ended the game (the engine then runs none of it).
        auto c = w->CurrentCard();
        w->ExecuteScript(c ? c->Scripts[kCardClose] : std::string(),
                         "Card " + Str(double(w->card)) + ", Close Card Event");
        w->ExecuteScript(game.GlobalScript(kGlobalCloseGame), "Global Close Game Event");
    }
    if (w) {
        w->StopMovie();
        w->Files.SyncAll();  // files still open keep what was written, whatever happens next
        // The windows close when the quit takes effect, and that stops every
        // sound; stopping them here holds for every way the game ends, also
        // where the quit closes no window.
        w->StopSound(nullptr);
    }
    game.Running = false;
    p.quit(game.exitStatus);
    p.setBusyCursorEnabled(true);
}

void ShowError(Game& game, const std::string& location, const std::string& statement,
               const std::string& message) {
    game.platform.setBusyCursorEnabled(false);
    game.Running = false;
    if (GameWindow* w = game.window.get()) {
        w->timers.MasterTimer.setMode(0);
        w->timers.MasterTimer.setPeriod(0);
        w->timers.TimerScript.clear();
    }
    game.exitStatus = 1;
    game.reportError(location, statement, message);
    std::string explanation = "Statement: " + statement + "\r" + "Location: " + location + "\r" + "Error: " + message;
    DialogTools::QuickMessageDialog(game, 2, "An error has occurred in this program:", explanation, "Quit", "", "",
                                    true);
    CloseUpGame(game);
    game.platform.setBusyCursorEnabled(true);
}

}  // namespace GameMethods

void FatalQuit(Game& game, const std::string& message, const std::string& explanation) {
    if (explanation.empty()) DialogTools::Fatal(game, message);
    else DialogTools::FatalVerbose(game, message, explanation);
    game.exitStatus = 1;
    game.Running = false;
    game.platform.quit(1);
}

}  // namespace kl
