#include "player/WindowLauncher.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "backends/std/StdFileSystem.h"

namespace kl {

std::string WindowPlayerPath() {
    StdFileSystem files;
    const std::string self = files.executablePath();
    const size_t slash = self.find_last_of("/\\");
    if (slash == std::string::npos) return {};
#if defined(_WIN32)
    return self.substr(0, slash + 1) + kWindowPlayerName + ".exe";
#else
    return self.substr(0, slash + 1) + kWindowPlayerName;
#endif
}

int ExecWindowPlayer(char** argv) {
    const std::string path = WindowPlayerPath();
    int error = ENOENT;
    if (!path.empty()) {
        // argv[0] stays as given: Qt names the application (and its windows'
        // class) after it, as when kestrelite made the windows itself.
#if defined(_WIN32)
        // No exec there: the window player runs as a child, its status is ours.
        const intptr_t status = ::_spawnv(_P_WAIT, path.c_str(), argv);
        if (status != -1) return int(status);
#else
        ::execv(path.c_str(), argv);
#endif
        error = errno;
    }
    std::fprintf(stderr,
                 "kestrelite: cannot start the window player %s: %s.\n"
                 "kestrelite: to play without a window: kestrelite --headless GAME --transcript -\n",
                 path.empty() ? kWindowPlayerName : path.c_str(), std::strerror(error));
    return 1;
}

}  // namespace kl
