#include "shell/DesktopShield.h"

#include "presentation/Game.h"
#include "platform/Platform.h"
#include "platform/ShellWindows.h"
#include "presentation/GameWindow.h"

namespace kl {

namespace {
// Covers the main screen below a 20-pixel menu bar; it cannot be moved away.
void Setup(Game& g) {
    Rect s = g.platform.mainScreen();
    g.platform.desktopShield().show({0, 20, s.width, s.height - 20});
}
}  // namespace

void DesktopShieldWindow::Show(Game& game) {
    DesktopShield& shield = game.platform.desktopShield();
    Game* g = &game;
    shield.setOnMoved([g] { Setup(*g); });
    shield.setOnActivate([g] {
        if (g->window && g->window->events.mayDoMoved) g->window->win.bringToFront();
    });
    shield.setOnMouseDown([g] {
        if (g->window) g->window->win.bringToFront();
    });
    Setup(game);
}

}  // namespace kl
