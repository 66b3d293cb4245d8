// The desktop shield: a window without controls over the main screen below
// the menu bar, hiding the desktop behind the game.
#pragma once

namespace kl {

struct Game;

namespace DesktopShieldWindow {
// Makes and shows the shield (the loader does this once when the game hides the desktop).
void Show(Game& game);
}  // namespace DesktopShieldWindow

}  // namespace kl
