// The final "state" record of --dump-state: what the game looks like now.
#pragma once

#include <string>

namespace kl {

struct Game;

// One JSON object (without "t" and "type").
std::string DumpState(const Game& game);

}  // namespace kl
