// Runs a program of this build as a process, for tests of its command line.
#pragma once

#include <string>

namespace kl::test {

struct ProcessRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;  // standard output, and standard error when asked for
};

// Points the player's settings and cache folders (XDG_CONFIG_HOME,
// XDG_CACHE_HOME) into the build, for this process and those it starts.
void UseTestHome();

// Runs the shell command line `command`; with withErrors, standard error is
// read too (after standard output's redirection), otherwise it is discarded.
ProcessRun RunCommand(const std::string& command, bool withErrors = false);

}  // namespace kl::test
