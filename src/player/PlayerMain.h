// The start of both executables: the command line, --help and --version,
// then the game played by the run the executable has for its mode.
#pragma once

#include "app/CommandLine.h"

namespace kl {

using PlayerRun = int (*)(int& argc, char** argv, const CommandLine& cl);

// Parses argv; a usage error, --help and --version end here with their
// status; otherwise returns run(argc, argv, command line).
int PlayerMain(int argc, char** argv, PlayerRun run);

}  // namespace kl
