// Opening below a folder by handle: both ways (openat2 and the walk by hand)
// on one tree of links, and the flag combinations the fuzz target found
// mishandled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "formats/io/OpenBeneath.h"

namespace fs = std::filesystem;

namespace {

struct Tree {
    // A folder of each test's own: ctest runs the tests of this file side by side.
    fs::path top = fs::path(KL_BINARY_DIR) / "open_beneath" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path root = top / "root";
    int fd = -1;
    Tree() {
        fs::remove_all(top);
        fs::create_directories(root / "a" / "b");
        fs::create_directories(top / "outside");
        std::ofstream(top / "outside" / "secret") << "KEY";
        std::ofstream(root / "a" / "file") << "in";
        fs::create_symlink("a/file", root / "inside");          // stays inside
        fs::create_symlink("b/../file", root / "a" / "round");  // climbs, stays inside
        fs::create_symlink("../outside/secret", root / "up");   // climbs out
        fs::create_symlink(top / "outside" / "secret", root / "absolute");
        fs::create_symlink("../outside/new", root / "dangling");
        fs::create_symlink("loop", root / "loop");
        fs::create_symlink("/proc/self/cwd", root / "magic");
        fs::create_symlink("a", root / "folder");
        fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~Tree() {
        ::close(fd);
        fs::remove_all(top);
    }
};

// What opening gives: the file's text, "<folder>", "<link>" or "E" and the errno's name.
std::string Opened(int fd) {
    if (fd < 0)
        return errno == EXDEV     ? "EXDEV"
               : errno == ELOOP   ? "ELOOP"
               : errno == ENOENT  ? "ENOENT"
               : errno == ENOTDIR ? "ENOTDIR"
                                  : "E?";
    struct stat st {};
    ::fstat(fd, &st);
    std::string out;
    if (S_ISDIR(st.st_mode)) out = "<folder>";
    else if (S_ISLNK(st.st_mode)) out = "<link>";
    else {
        char buf[16];
        ssize_t n = ::pread(fd, buf, sizeof buf, 0);
        out = n > 0 ? std::string(buf, size_t(n)) : "<unread>";
    }
    ::close(fd);
    return out;
}

}  // namespace

TEST(OpenBeneath, NoLinkLeadsOutAndBothWaysAgree) {
    Tree t;
    ASSERT_GE(t.fd, 0);
    struct Case {
        const char* path;
        int flags;
        const char* want;
    } cases[] = {
        {"a/file", O_RDONLY, "in"},
        {"inside", O_RDONLY, "in"},
        {"a/round", O_RDONLY, "in"},
        {"folder/file", O_RDONLY, "in"},
        {"a/b/../../a/file", O_RDONLY, "in"},
        {"", O_RDONLY | O_DIRECTORY, "<folder>"},
        {"up", O_RDONLY, "EXDEV"},
        {"absolute", O_RDONLY, "EXDEV"},
        {"../outside/secret", O_RDONLY, "EXDEV"},
        {"/etc/hostname", O_RDONLY, "EXDEV"},
        {"magic", O_RDONLY, "EXDEV"},
        {"loop", O_RDONLY, "ELOOP"},
        {"missing", O_RDONLY, "ENOENT"},
        // Found by the fuzz target: O_PATH beside flags openat ignores, a
        // folder asked for with O_DIRECTORY, a link itself with O_NOFOLLOW.
        {"inside", O_PATH | O_NONBLOCK, "<unread>"},
        {"a", O_RDONLY | O_DIRECTORY | O_NONBLOCK, "<folder>"},
        {"inside", O_PATH | O_NOFOLLOW, "<link>"},
        {"inside", O_RDONLY | O_NOFOLLOW, "ELOOP"},
        // A path ending in "/" names a folder: a file so named is none, and
        // a last link is followed to see.
        {"a/file/", O_PATH, "ENOTDIR"},
        {"a/file//", O_PATH | O_NOFOLLOW, "ENOTDIR"},
        {"folder/", O_PATH | O_NOFOLLOW, "<folder>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Opened(kl::OpenBeneathByWalk(t.fd, c.path, c.flags)), c.want) << "walk: " << c.path;
        EXPECT_EQ(Opened(kl::OpenBeneath(t.fd, c.path, c.flags)), c.want) << c.path;
    }
    // A dangling link out is never created through.
    for (bool walk : {true, false}) {
        int fd = walk ? kl::OpenBeneathByWalk(t.fd, "dangling", O_WRONLY | O_CREAT, 0600)
                      : kl::OpenBeneath(t.fd, "dangling", O_WRONLY | O_CREAT, 0600);
        EXPECT_LT(fd, 0);
        EXPECT_FALSE(fs::exists(t.top / "outside" / "new"));
    }
}

TEST(OpenBeneath, ToolOutputsAreNeverWrittenThroughALinkOrASecondName) {
    Tree t;
    fs::create_symlink(t.top / "outside" / "secret", t.root / "out.transcript");
    EXPECT_FALSE(kl::WriteFileNotThroughLink((t.root / "out.transcript").string(), "x"));
    fs::create_hard_link(t.top / "outside" / "secret", t.root / "hard");
    EXPECT_FALSE(kl::WriteFileNotThroughLink((t.root / "hard").string(), "x"));
    std::ifstream in(t.top / "outside" / "secret");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "KEY");
    EXPECT_TRUE(kl::WriteFileNotThroughLink((t.root / "fresh").string(), "new"));
}
