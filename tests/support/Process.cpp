#include "support/Process.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace kl::test {

void UseTestHome() {
    // The player's settings and cache (recent games, unpacked archives) go
    // to the build's folder during the tests, never to the user's own.
    static const bool set = [] {
        const std::string home = std::string(KL_TEST_HOME);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        return true;
    }();
    (void)set;
}

ProcessRun RunCommand(const std::string& command, bool withErrors) {
    UseTestHome();
    ProcessRun r;
    std::string cmd = command + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace kl::test
