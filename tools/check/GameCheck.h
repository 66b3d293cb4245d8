// kestrelite-tool check: every script of a game read without running it.
#pragma once

#include <vector>

#include "script/ScriptCheck.h"

namespace kl {

struct Game;

namespace tool {

// The findings of every script of a loaded game (its window made, nothing
// run): global scripts, card scripts, buttons, click areas, methods and game
// menu items, in that order, each named as the player names it.
std::vector<script::Finding> CheckGame(Game& game);

}  // namespace tool
}  // namespace kl
