// Every test program keeps the games' data folders in the build tree, never
// in the home folder of whoever runs the tests: set before any test starts,
// and inherited by the players the tests start. A test that sets its own
// XDG_DATA_HOME keeps it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const bool kDataHomeSet = [] {
    const std::string folder = std::string(KL_BINARY_DIR) + "/test_data_home";
    std::filesystem::create_directories(folder);
    return setenv("XDG_DATA_HOME", folder.c_str(), 0) == 0;
}();
}  // namespace
