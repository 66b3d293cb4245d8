// The path resolver that opens a game's files below their folder: a random
// tree of folders, files and links (relative, absolute, climbing, dangling,
// looping, into /proc) is made beside a folder "outside", then random paths
// are opened below the tree's root. Nothing opened may be outside the root,
// nothing may be created outside it, and the kernel's openat2 and the walk
// by hand must agree on every path.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/io/OpenBeneath.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

const char* const kNames[] = {"a", "b", "c", "d"};
const char* const kParts[] = {"a", "b", "c", "d", "..", ".", "", "outside", "secret", "x"};

// A path of up to six parts; absolute, or into /proc, when the input says.
std::string PathFrom(Input& in) {
    const uint8_t head = in.next();
    std::string path;
    if (head % 7 == 0) path = "/";
    else if (head % 11 == 0) path = "/proc/self/";
    const int parts = 1 + head / 43;
    for (int i = 0; i < parts; ++i) {
        if (i > 0) path += '/';
        path += kParts[in.next() % std::size(kParts)];
    }
    return path;
}

struct Id {
    dev_t dev;
    ino_t ino;
    bool operator==(const Id&) const = default;
};

Id IdOf(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    return {st.st_dev, st.st_ino};
}

Id IdOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return {st.st_dev, st.st_ino};
}

size_t Entries(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Says what went wrong, for the input libFuzzer keeps.
[[noreturn]] void Fail(const char* what, const std::string& path, int walked, int walkError, int opened,
                       int openError) {
    std::fprintf(stderr, "paths: %s: \"%s\": walk %d (errno %d), openat2 %d (errno %d)\n", what, path.c_str(),
                 walked, walkError, opened, openError);
    std::abort();
}

const fs::path& Base() {
    static const fs::path base = [] {
        std::string t = (fs::temp_directory_path() / "kl-fuzz-paths-XXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Base(), ec);
        });
        return fs::path(t);
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const fs::path top = Base() / "t";
    std::error_code ec;
    fs::remove_all(top, ec);
    const fs::path root = top / "root", outside = top / "outside";
    fs::create_directories(root);
    fs::create_directories(outside);
    { FILE* f = std::fopen((outside / "secret").c_str(), "w"); if (f) std::fclose(f); }
    const Id outsideId = IdOf(outside), secretId = IdOf(outside / "secret"), topId = IdOf(top);

    // The tree: up to 24 folders, files and links.
    std::vector<fs::path> folders{root};
    for (int i = 0; i < 24 && in.more(); ++i) {
        const uint8_t op = in.next();
        if (op % 5 == 4) break;
        const fs::path at = folders[in.next() % folders.size()] / kNames[in.next() % std::size(kNames)];
        if (fs::exists(fs::symlink_status(at, ec))) continue;
        if (op % 5 == 0) {
            if (fs::create_directory(at, ec)) folders.push_back(at);
        } else if (op % 5 == 1) {
            FILE* f = std::fopen(at.c_str(), "w");
            if (f) std::fclose(f);
        } else {
            std::string target = PathFrom(in);
            if (op % 5 == 3 && target[0] != '/') target = "../" + target;  // climbing
            fs::create_symlink(target, at, ec);
        }
    }

    int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) std::abort();
    const bool kernel = kl::HaveOpenat2();
    // The paths: each opened both ways, without creating anything.
    const int kFlags[] = {O_PATH, O_RDONLY, O_RDONLY | O_DIRECTORY, O_PATH | O_NOFOLLOW};
    for (int i = 0; i < 16 && in.more(); ++i) {
        const int flags = kFlags[in.next() % std::size(kFlags)] | O_NONBLOCK;
        const std::string path = PathFrom(in);
        int walked = kl::OpenBeneathByWalk(rootFd, path, flags);
        const int walkError = errno;
        int opened = kl::OpenBeneath(rootFd, path, flags);
        const int openError = errno;
        for (int fd : {walked, opened}) {
            if (fd < 0) continue;
            const Id id = IdOf(fd);
            if (id == outsideId || id == secretId || id == topId)
                Fail("opened outside the root", path, walked, walkError, opened, openError);
        }
        // Links counted to the limit may part the two at the margin; all else agrees.
        if (kernel && walkError != ELOOP && openError != ELOOP) {
            if ((walked >= 0) != (opened >= 0)) Fail("the two disagree", path, walked, walkError, opened, openError);
            if (walked >= 0 && !(IdOf(walked) == IdOf(opened)))
                Fail("the two opened different files", path, walked, walkError, opened, openError);
        }
        if (walked >= 0) ::close(walked);
        if (opened >= 0) ::close(opened);
    }
    // Then created, both ways: nothing may appear outside.
    for (int i = 0; i < 4 && in.more(); ++i) {
        const std::string path = PathFrom(in);
        for (bool walk : {true, false}) {
            int fd = walk ? kl::OpenBeneathByWalk(rootFd, path, O_WRONLY | O_CREAT | O_NONBLOCK, 0600)
                          : kl::OpenBeneath(rootFd, path, O_WRONLY | O_CREAT | O_NONBLOCK, 0600);
            if (fd >= 0) ::close(fd);
            if (Entries(outside) != 1 || Entries(top) != 2)
                Fail(walk ? "the walk created outside" : "openat2 created outside", path, fd, 0, 0, 0);
        }
    }
    ::close(rootFd);
    return 0;
}
