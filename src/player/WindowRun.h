// The game played in a window on the Qt platform, in real time.
#pragma once

#include "app/CommandLine.h"

namespace kl {

// Plays the game of the command line in a window; returns the exit status.
int RunWindow(int& argc, char** argv, const CommandLine& cl);

}  // namespace kl
