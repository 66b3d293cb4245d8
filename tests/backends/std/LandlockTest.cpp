// The kernel's limit on the player's files: in a child process (the limit
// cannot be undone), a folder to read, one to write, and one outside both.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/std/Landlock.h"

namespace fs = std::filesystem;

TEST(Landlock, OnlyThePlacesGivenCanBeOpened) {
    if (kl::LandlockAbi() == 0) GTEST_SKIP() << "this kernel has no Landlock";
    const fs::path top = fs::path(KL_BINARY_DIR) / "landlock_places";
    fs::remove_all(top);
    for (const char* d : {"read", "write", "outside"}) {
        fs::create_directories(top / d);
        std::ofstream(top / d / "f") << d;
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        kl::LandlockResult r = kl::RestrictToPlaces({{(top / "read").string()}, {(top / "write").string()}});
        auto opens = [&](const char* d, int flags) {
            int fd = ::open((top / d / "f").c_str(), flags | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        };
        const int bits = (r.applied ? 1 : 0) | (opens("read", O_RDONLY) ? 2 : 0) | (opens("read", O_WRONLY) ? 4 : 0) |
                         (opens("write", O_WRONLY) ? 8 : 0) | (opens("outside", O_RDONLY) ? 16 : 0);
        ::_exit(bits);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1 | 2 | 8);  // applied; reads the first, writes the second, nothing outside
    fs::remove_all(top);
}
