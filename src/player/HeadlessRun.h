// The game played on the headless platform, in virtual time.
#pragma once

#include "app/CommandLine.h"

namespace kl {

// Plays the game of the command line headless; returns the exit status.
int RunHeadless(const CommandLine& cl);

}  // namespace kl
