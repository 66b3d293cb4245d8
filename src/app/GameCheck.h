// Every script of a loaded game read without running it: what
// `kestrelite-tool check` lists and what `--watch` holds a new version to.
#pragma once

#include <vector>

#include "script/ScriptCheck.h"

namespace kl {

struct Game;

// The findings of every script of a loaded game (its window made, nothing
// run): global scripts, card scripts, buttons, click areas, methods and game
// menu items, in that order, each named as the player names it.
std::vector<script::Finding> CheckGame(Game& game);

}  // namespace kl
