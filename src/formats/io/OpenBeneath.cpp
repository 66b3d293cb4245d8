#include "formats/io/OpenBeneath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

namespace kl {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit

// The components of a relative path, last first, so that the next one to
// walk is at the back.
void PushComponents(std::vector<std::string>& pending, std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) pending.push_back(std::move(*it));
}

// The folders walked so far, from the starting one: ".." goes back one.
struct Walk {
    std::vector<int> dirs;
    ~Walk() {
        for (int fd : dirs) ::close(fd);
    }
    int fail(int error) {
        errno = error;
        return -1;
    }
};

std::atomic<bool> gNoOpenat2{false};

}  // namespace

int OpenBeneathByWalk(int dirfd, std::string_view rel, int flags, mode_t mode) {
    Walk w;
    if (!rel.empty() && rel[0] == '/') return w.fail(EXDEV);
    // A path ending in "/" names a folder, as the kernel reads it: a last
    // link is followed, and what it leads to must be a folder.
    if (!rel.empty() && rel.back() == '/') {
        if (flags & O_CREAT) return w.fail(EISDIR);
        flags = (flags & ~O_NOFOLLOW) | O_DIRECTORY;
    }
    int start = ::openat(dirfd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) return -1;
    w.dirs.push_back(start);
    std::vector<std::string> pending;
    PushComponents(pending, rel);
    int links = 0;
    // A link met on the way: its text is walked in its place.
    auto follow = [&](int at, const std::string& name) -> int {
        char buf[PATH_MAX];
        ssize_t n = ::readlinkat(at, name.c_str(), buf, sizeof buf);
        if (n < 0) return errno == EINVAL ? ENOTDIR : errno;  // no longer a link: a race
        if (++links > kMaxLinks) return ELOOP;
        if (n == 0 || buf[0] == '/') return EXDEV;
        PushComponents(pending, std::string_view(buf, size_t(n)));
        return 0;
    };
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            if (w.dirs.size() == 1) return w.fail(EXDEV);
            ::close(w.dirs.back());
            w.dirs.pop_back();
            continue;
        }
        const int at = w.dirs.back();
        if (!pending.empty()) {
            // A folder on the way, or a link to one.
            int fd = ::openat(at, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) return -1;
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                return -1;
            }
            if (S_ISDIR(st.st_mode)) {
                w.dirs.push_back(fd);
                continue;
            }
            ::close(fd);
            if (!S_ISLNK(st.st_mode)) return w.fail(ENOTDIR);
            if (int e = follow(at, name)) return w.fail(e);
            continue;
        }
        // The last component: opened as asked, unless it is a link to follow.
        int fd = ::openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        if (flags & O_NOFOLLOW) return fd;  // the link itself (O_PATH), or ELOOP
        if (fd >= 0) {
            struct stat st {};
            if (!(flags & O_PATH) || (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode))) return fd;
            ::close(fd);  // O_PATH opened the link itself
        } else if (errno != ELOOP && errno != EEXIST && errno != ENOTDIR) {
            return -1;
        }
        const int original = fd >= 0 ? ELOOP : errno;
        if (int e = follow(at, name)) return w.fail(e == ENOTDIR ? original : e);
    }
    // The path ends in a folder ("", ".", "..", or a link to one).
    return ::openat(w.dirs.back(), ".", flags | O_CLOEXEC, mode);
}

bool HaveOpenat2() {
#if defined(__linux__) && defined(SYS_openat2)
    if (gNoOpenat2) return false;
    struct open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd >= 0) {
        ::close(int(fd));
        return true;
    }
    if (errno == ENOSYS || errno == EPERM) gNoOpenat2 = true;  // EPERM: a seccomp filter refusing it
    return !gNoOpenat2;
#else
    return false;
#endif
}

int OpenBeneath(int dirfd, std::string_view rel, int flags, mode_t mode) {
#if defined(__linux__) && defined(SYS_openat2)
    if (!gNoOpenat2) {
        if (!rel.empty() && rel[0] == '/') {
            errno = EXDEV;
            return -1;
        }
        const std::string path = rel.empty() ? std::string(".") : std::string(rel);
        // openat2 refuses what openat ignores beside O_PATH.
        if (flags & O_PATH) flags &= O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        struct open_how how {};
        how.flags = uint64_t(flags | O_CLOEXEC);
        how.mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0;  // O_TMPFILE holds O_DIRECTORY
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        for (int attempt = 0; attempt < 8; ++attempt) {
            long fd = ::syscall(SYS_openat2, dirfd, path.c_str(), &how, sizeof how);
            if (fd >= 0) return int(fd);
            if (errno == EAGAIN) continue;  // a rename raced with ".."
            if (errno != ENOSYS) return -1;
            gNoOpenat2 = true;
            break;
        }
        if (!gNoOpenat2) return -1;
    }
#endif
    return OpenBeneathByWalk(dirfd, rel, flags, mode);
}

bool WriteFileNotThroughLink(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ::ftruncate(fd, 0) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += size_t(put);
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace kl
