// The player's one menu bar: File, Edit, the game's own menu and Help, built
// into the platform's menu bar, with the handlers of the application and of
// the game window and the enabling that runs before the menus are shown.
#pragma once

namespace kl {

struct Game;

namespace RuntimeMenu {

// Builds the items once (later calls do nothing) and installs the handlers.
void Build(Game& game);
// App.EnableMenuItems, then the game window's EnableMenuItems when it exists.
void EnableMenuItems(Game& game);

}  // namespace RuntimeMenu
}  // namespace kl
