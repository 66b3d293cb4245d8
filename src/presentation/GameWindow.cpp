#include "presentation/GameWindow.h"

#include "app/GameMethods.h"
#include "media/Sound.h"
#include "presentation/Sprite.h"
#include "script/VariableStores.h"

namespace kl {

GameWindow::GameWindow(Game& g)
    : game(g), platform(g.platform), win(g.platform.gameWindow()), vars(std::make_unique<VariableStores>()) {
    MasterTimer = platform.createTimer();
    MasterTimer->setPeriod(1000);
    ScriptTimer = platform.createTimer();
    ScriptTimer->setPeriod(1);
    dietimer = platform.createTimer();
    dietimer->setPeriod(1);
    InstallTimerActions();
    GameField_Open();
    win.setEventSink(this);
}

GameWindow::~GameWindow() { win.setEventSink(nullptr); }

int GameWindow::wo() const { return GameMethods::GetWidthOffset(game); }
int GameWindow::ho() const { return GameMethods::GetHeightOffset(game); }

}  // namespace kl
