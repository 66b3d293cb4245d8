// What the player's own keys in the game window share: a key that one of
// the game's menu items takes as its command key is left to the game, and
// what a key did is said in the window's title for a moment.
#pragma once

#include <QString>

namespace kl {

class MenuBar;
class QtWindow;

// True when a menu item of bar has key (a letter in either case, or a sign)
// as its command key.
bool MenuTakesKey(const MenuBar& bar, char key);

// Shows text as the window's title for two seconds; then the game's own
// title comes back (also one the game set meanwhile).
void FlashTitle(QtWindow& window, const QString& text);

}  // namespace kl
