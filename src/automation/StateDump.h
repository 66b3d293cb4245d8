// The final "state" record of --dump-state: what the game looks like now.
#pragma once

#include "automation/Transcript.h"

namespace kl {

struct Game;

// One JSON object (without "t" and "type").
Json DumpState(const Game& game);

}  // namespace kl
