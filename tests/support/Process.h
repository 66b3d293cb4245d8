// Runs a program of this build as a process, for tests of its command line.
#pragma once

#include <string>

namespace kl::test {

struct ProcessRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;  // standard output, and standard error when asked for
};

// Runs the shell command line `command`; with withErrors, standard error is
// read too (after standard output's redirection), otherwise it is discarded.
ProcessRun RunCommand(const std::string& command, bool withErrors = false);

}  // namespace kl::test
