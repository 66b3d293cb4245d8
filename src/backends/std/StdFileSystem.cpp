/*
 * Carries out file operations in one of two ways, chosen by within. When it is empty, the path
 * goes straight to the standard library or the system; otherwise OpenPathOnly finds the file or
 * its folder below within, and the work is done from that descriptor instead of looking the whole
 * path up again. Failures come back as false, nullopt, null or an empty value. The private
 * temporary folder is shared state: tempFolder makes and records it, and the destructor or the
 * exit handler removes it.
 */
#include "backends/std/StdFileSystem.h"

#include "base/Paths.h"
#include "formats/io/OpenBeneath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include <cerrno>

#include <dirent.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace fs = std::filesystem;

namespace kl {

bool StdFileSystem::exists(const std::string& path, const std::string& within) const {
    if (within.empty()) {
        std::error_code ec;
        return !path.empty() && fs::exists(path, ec);
    }
    // Being able to open the path is the test itself, so a path that OpenPathOnly refuses counts
    // as not there.
    int fd = OpenPathOnly(path, within);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

namespace {
// The kind of the file path names, or nothing.
std::optional<mode_t> Kind(const std::string& path, const std::string& within, off_t* size = nullptr) {
    // Both branches fill the same st, and size is written only on success, so a caller's starting
    // value survives a failure. stat follows links: without within, a link to a folder counts as a
    // folder.
    struct stat st {};
    if (within.empty()) {
        if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    } else {
        int fd = OpenPathOnly(path, within);
        if (fd < 0) return std::nullopt;
        const int r = ::fstat(fd, &st);
        ::close(fd);
        if (r != 0) return std::nullopt;
    }
    if (size) *size = st.st_size;
    return st.st_mode;
}
}  // namespace

bool StdFileSystem::isDirectory(const std::string& path, const std::string& within) const {
    auto m = Kind(path, within);
    return m && S_ISDIR(*m);
}

bool StdFileSystem::isRegularFile(const std::string& path, const std::string& within) const {
    auto m = Kind(path, within);
    return m && S_ISREG(*m);
}

std::optional<uint64_t> StdFileSystem::fileSize(const std::string& path, const std::string& within) const {
    off_t size = 0;
    auto m = Kind(path, within, &size);
    // For folders and devices st_size is not a length of content, so they have no size here.
    if (!m || !S_ISREG(*m)) return std::nullopt;
    return uint64_t(size);
}

std::optional<std::string> StdFileSystem::readFile(const std::string& path, uint64_t maxBytes) const {
    // The file is opened first and measured through the descriptor, so the size belongs to the
    // file being read even if the path is replaced meanwhile.
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> out;
    struct stat st {};
    // A file above maxBytes is refused whole, not cut. An empty file passes and gives an empty
    // string, which differs from nullopt.
    if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) <= maxBytes) {
        // The bytes are read straight into the string, not over zeros first.
        const size_t size = size_t(st.st_size);
        std::string data;
        size_t done = 0;
        // The callback returns how many bytes were really read, and the string takes that length.
        // done lives outside it so that a short read can be told apart below.
        data.resize_and_overwrite(size, [&](char* buf, size_t n) {
            while (done < n) {
                ssize_t got = ::read(fd, buf + done, n - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += size_t(got);
            }
            return done;
        });
        // A file that shrank or failed during the read gives nothing rather than a part. With size
        // 100 and 60 bytes read, the result is nullopt.
        if (done == size) out = std::move(data);
    }
    ::close(fd);
    return out;
}

// A large file is read into memory of its own that the system may back by
// huge pages: a 50 MiB game then costs a few dozen page faults instead of
// thirteen thousand. The bytes are still the program's own copy.
std::shared_ptr<const std::string_view> StdFileSystem::holdFile(const std::string& path, uint64_t maxBytes) const {
#ifdef _WIN32
    return FileSystem::holdFile(path, maxBytes);
#else
    constexpr size_t kLarge = size_t(4) << 20;
    std::optional<uint64_t> size = fileSize(path);
    // Small, missing and oversized files are left to the base class. The threshold is 4194304
    // bytes, and a file of exactly that size is handled here. It also keeps n above zero, which
    // mmap requires.
    if (!size || *size < kLarge || *size > maxBytes) return FileSystem::holdFile(path, maxBytes);
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return nullptr;
    struct stat st {};
    // The size was taken by path before the open; if it no longer matches, the base class starts
    // afresh.
    if (::fstat(fd, &st) != 0 || uint64_t(st.st_size) != *size) {
        ::close(fd);
        return FileSystem::holdFile(path, maxBytes);
    }
    const size_t n = size_t(st.st_size);
    // Anonymous memory, not a mapping of the file: a mapped file that is truncated later would
    // crash its readers. The huge page advice comes before the first read because pages are
    // allotted when first written; its failure changes nothing but speed.
    void* mem = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    ::madvise(mem, n, MADV_HUGEPAGE);
#endif
    char* buf = static_cast<char*>(mem);
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, buf + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    ::close(fd);
    if (done != n) {
        ::munmap(mem, n);
        return nullptr;
    }
    ::mprotect(mem, n, PROT_READ);
    // Owns the mapping through view, which must therefore span exactly the mapped bytes: its
    // destructor unmaps what view names. After mprotect above, a write through any pointer into it
    // faults.
    struct Held {
        std::string_view view;
        ~Held() { ::munmap(const_cast<char*>(view.data()), view.size()); }
    };
    auto held = std::make_shared<Held>();
    held->view = std::string_view(buf, n);
    // The result points at the view but shares ownership of Held, so the memory is unmapped when
    // the last copy of the pointer goes.
    return std::shared_ptr<const std::string_view>(held, &held->view);
#endif
}

// The running program's own file, as each system tells it; "" when it cannot.
std::string StdFileSystem::executablePath() const {
#if defined(_WIN32)
    // The buffer grows until the path fits (long paths exceed MAX_PATH).
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        // Starting at 260 and doubling, the last size tried is 33280, which is above the 32767
        // characters Windows allows.
        std::vector<wchar_t> buf(size);
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), size);
        if (n == 0) return {};
        // A return equal to size means the path was cut, so the loop goes on with a larger buffer.
        if (n < size) {
            std::u8string utf8 = fs::path(std::wstring(buf.data(), n)).u8string();  // our strings are UTF-8
            return std::string(utf8.begin(), utf8.end());
        }
    }
    return {};
#elif defined(__APPLE__)
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);  // asks for the size
    std::vector<char> buf(size + 1, '\0');
    // size now holds the length asked for by the first call, which fails by design because it was
    // given no room.
    if (_NSGetExecutablePath(buf.data(), &size) != 0) return {};
    // The path may hold symbolic links and "..": give the file itself.
    std::error_code ec;
    auto p = fs::weakly_canonical(fs::path(buf.data()), ec);
    return ec ? std::string(buf.data()) : p.string();
#else
    std::error_code ec;
    // The kernel keeps this link to the running program, so the answer does not depend on how the
    // program was started or on PATH.
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
#endif
}

namespace {
// The private folders still to remove: at the end of the program too, when it
// ends by exit() before their file system object goes.
std::vector<std::string>& PrivateFolders() {
    static std::vector<std::string> folders;
    // Registered after folders is constructed, and exit runs such steps in reverse, so the handler
    // still finds the list alive. Being static, it is registered once however often the function
    // is called.
    static const bool registered = std::atexit([] {
        std::error_code ignored;
        for (const std::string& folder : folders) fs::remove_all(folder, ignored);
    }) == 0;
    (void)registered;
    return folders;
}
}  // namespace

std::string StdFileSystem::systemTempFolder() const {
    std::error_code ec;
    // The library looks at the environment and reports an error when the folder it finds is not a
    // directory; /tmp is used then.
    fs::path system = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : system.string();
}

std::string StdFileSystem::tempFolder() const {
    if (!private_.empty()) return private_;
    // mkdtemp replaces the six X in place, inside name's own buffer, and makes the folder in the
    // same step, so no other program can take the name in between.
    std::string name = systemTempFolder() + "/kestrelite-XXXXXX";
    // On failure private_ is still empty, so the caller gets "" and the next call tries again.
    if (!::mkdtemp(name.data())) return private_;  // made with mode 0700
    private_ = name;
    PrivateFolders().push_back(private_);
    return private_;
}

StdFileSystem::~StdFileSystem() {
    std::error_code ec;
    if (private_.empty()) return;
    fs::remove_all(private_, ec);  // links go themselves, never what they name
    auto& folders = PrivateFolders();
    // Taken off the list so that the exit handler does not remove the same path again, when it
    // might belong to something else.
    folders.erase(std::remove(folders.begin(), folders.end(), private_), folders.end());
}

}  // namespace kl

namespace kl {

bool StdFileSystem::remove(const std::string& path, const std::string& within) {
    if (path.empty()) return false;
    if (within.empty()) {
        std::error_code ec;
        // Removes a file or an empty folder; a folder with contents stays and gives false.
        return fs::remove(path, ec);
    }
    // The name goes from its folder, found below within; a link goes itself.
    const std::string name = FileName(path);
    // The length test refuses within itself, so that the base folder cannot be removed through its
    // own name.
    if (name.empty() || name == "." || name == ".." || !IsWithin(path, within) || path.size() <= within.size())
        return false;
    int dir = OpenPathOnly(ParentFolder(path), within);
    if (dir < 0) return false;
    struct stat st {};
    // The kind must be known first, because unlinkat needs a different flag for folders. A regular
    // file with a second name is refused, since that name may lie outside within. A folder must be
    // empty to go.
    bool done = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                (!S_ISREG(st.st_mode) || st.st_nlink == 1) &&
                ::unlinkat(dir, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0;
    ::close(dir);
    return done;
}

std::string StdFileSystem::canonicalPath(const std::string& path) const {
    if (path.empty()) return {};
    std::error_code ec;
    // The part of the path that exists has its links resolved and the rest is added as written, so
    // a file not yet made gets an answer too.
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) return {};
    std::string s = p.lexically_normal().string();
    // "/a/b/" and "/a/b" are the same folder.
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool StdFileSystem::createFolders(const std::string& path, const std::string& within) {
    if (within.empty()) {
        std::error_code ec;
        fs::create_directories(path, ec);
        // create_directories returns false for a folder that was already there, so the outcome is
        // checked instead.
        return isDirectory(path, within);
    }
    if (!IsWithin(path, within)) return false;
    // Each missing folder is made in the one above it, found below within.
    std::string at = within;
    // For within "/c" and path "/c/a/b", rest is "/a/b": the first round takes "a" and leaves
    // "/b", the second takes "b" and leaves nothing. A doubled slash gives an empty part, which is
    // skipped.
    std::string_view rest = std::string_view(path).substr(within.size());
    while (!rest.empty()) {
        size_t slash = rest.find('/', 1);
        std::string part(rest.substr(rest[0] == '/' ? 1 : 0, slash == std::string_view::npos ? rest.npos
                                                                                              : slash - 1));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (part.empty() || part == "." || part == "..") continue;
        int dir = OpenPathOnly(at, within);
        if (dir < 0) return false;
        const int made = ::mkdirat(dir, part.c_str(), 0700);
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(dir);
        // A name already present is accepted here; if it is not a folder, the next round or the
        // final check fails.
        if (made != 0 && error != EEXIST) return false;
        at = ChildPath(at, part);
    }
    return isDirectory(path, within);
}

std::vector<FileSystem::Entry> StdFileSystem::list(const std::string& folder, const std::string& within,
                                                  size_t maxEntries) const {
    std::vector<Entry> out;
    int fd = -1;
    if (within.empty()) {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else if (int at = OpenPathOnly(folder, within); at >= 0) {
        // A descriptor from O_PATH cannot be listed. Opening "." from it gives a readable one for
        // the same folder without following the path again, and fails if it is not a folder.
        fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
    }
    if (fd < 0) return out;
    // From here on the stream owns fd and closedir closes it; a separate close is needed just when
    // fdopendir fails.
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return out;
    }
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Other stands unless proved otherwise: links, devices, files with more than one name and
        // entries that cannot be examined keep it.
        Entry entry{name, Entry::Other};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) entry.kind = Entry::Folder;
            else if (S_ISREG(st.st_mode) && st.st_nlink == 1) entry.kind = Entry::File;
        }
        out.push_back(std::move(entry));
        // readdir promises no order, so which entries a shortened list holds is not fixed.
        if (out.size() >= maxEntries) break;
    }
    ::closedir(d);
    return out;
}

namespace {
// A descriptor on which the file's attributes can be read and set.
int AttributeHandle(const std::string& path, const std::string& within) {
    // The attribute calls refuse an O_PATH descriptor, so the file is opened a second time from
    // it: a folder through ".", a regular file through /proc/self/fd. Both reach the file already
    // found, even if its path now names another.
    int at = OpenPathOnly(path, within);
    if (at < 0) return -1;
    int fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // a folder
    if (fd < 0) {
        struct stat st {};
        // Devices and pipes are left unopened, as opening them can have effects of its own.
        if (::fstat(at, &st) == 0 && S_ISREG(st.st_mode))
            fd = ::open(("/proc/self/fd/" + std::to_string(at)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ::close(at);
    return fd;
}
}  // namespace

std::optional<std::string> StdFileSystem::attribute(const std::string& path, const std::string& name,
                                                    const std::string& within) const {
#if defined(__linux__)
    // A value longer than 256 bytes makes the call fail and gives nullopt, not a cut value. An
    // empty value gives an empty string.
    char buf[256];
    ssize_t n = -1;
    if (within.empty()) {
        n = ::getxattr(path.c_str(), name.c_str(), buf, sizeof buf);
    } else if (int fd = AttributeHandle(path, within); fd >= 0) {
        n = ::fgetxattr(fd, name.c_str(), buf, sizeof buf);
        ::close(fd);
    }
    if (n < 0) return std::nullopt;
    return std::string(buf, size_t(n));
#else
    return std::nullopt;
#endif
}

bool StdFileSystem::setAttribute(const std::string& path, const std::string& name, std::string_view value,
                                 const std::string& within) {
#if defined(__linux__)
    // Flag 0 creates the attribute or replaces its value. The name goes to the kernel as it is, so
    // it needs its namespace, such as "user.".
    if (within.empty()) return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
    int fd = AttributeHandle(path, within);
    if (fd < 0) return false;
    const bool done = ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0;
    ::close(fd);
    return done;
#else
    return false;
#endif
}

std::string StdFileSystem::homeFolder() const {
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty()) {
        // The account database is asked when HOME is unset or relative. Its record lies in storage
        // that later calls reuse, so the folder is copied at once.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    return h;
}

namespace {
// An XDG folder: the variable when it holds an absolute path, else below home.
std::string XdgFolder(const char* variable, const std::string& home, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;  // a relative one is ignored
    // Without a home the answer is empty, not a relative path that would depend on the current
    // folder.
    return home.empty() ? std::string() : ChildPath(home, fallback);
}
}  // namespace

// With no variables set and a home of /home/player, these give /home/player/.config and
// /home/player/.local/share.
std::string StdFileSystem::configFolder() const { return XdgFolder("XDG_CONFIG_HOME", homeFolder(), ".config"); }
std::string StdFileSystem::dataHome() const { return XdgFolder("XDG_DATA_HOME", homeFolder(), ".local/share"); }

}  // namespace kl
