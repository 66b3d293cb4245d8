#include "player/WindowLauncher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/std/StdFileSystem.h"

namespace kl {

std::string WindowPlayerPath() {
    StdFileSystem files;
    const std::string self = files.executablePath();
    const size_t slash = self.rfind('/');
    if (slash == std::string::npos) return {};
    return self.substr(0, slash + 1) + kWindowPlayerName;
}

int ExecWindowPlayer(char** argv) {
    const std::string path = WindowPlayerPath();
    int error = ENOENT;
    if (!path.empty()) {
        argv[0] = const_cast<char*>(path.c_str());
        ::execv(path.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr,
                 "kestrelite: cannot start the window player %s: %s.\n"
                 "kestrelite: to play without a window: kestrelite --headless GAME --transcript -\n",
                 path.empty() ? kWindowPlayerName : path.c_str(), std::strerror(error));
    return 1;
}

}  // namespace kl
