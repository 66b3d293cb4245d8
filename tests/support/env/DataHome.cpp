// Every test program keeps the games' data folders in the build tree, never
// in the home folder of whoever runs the tests: a folder of the process's
// own (each test runs in a process of its own), set before any test starts,
// inherited by the players the tests start, and removed at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}

const bool kDataHomeSet = [] {
    Folder() = std::string(KL_BINARY_DIR) + "/test_data_home/" + std::to_string(::getpid());
    std::filesystem::create_directories(Folder());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    });
    return setenv("XDG_DATA_HOME", Folder().c_str(), 1) == 0;
}();
}  // namespace
