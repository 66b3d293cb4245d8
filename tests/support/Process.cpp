/*
 * Runs a shell command through popen and turns its wait status into an exit code.
 */
#include "support/Process.h"

#include <cstdio>
#include <sys/wait.h>

namespace kl::test {

ProcessRun RunCommand(const std::string& command, bool withErrors) {
    ProcessRun r;
    std::string cmd = command + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Output is read to the end first, so the child cannot stall on a full pipe.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace kl::test
