#include "backends/std/StdFileSystem.h"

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

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(_WIN32)
#include <sys/mman.h>
#endif
#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace fs = std::filesystem;

namespace kl {

std::string ParentFolder(const std::string& path) {
    fs::path p(path);
    if (p.has_filename()) return p.parent_path().string();
    return p.parent_path().parent_path().string();  // trailing separator
}

std::string ChildPath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool StdFileSystem::exists(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool StdFileSystem::isDirectory(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool StdFileSystem::isRegularFile(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<uint64_t> StdFileSystem::fileSize(const std::string& path) const {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<std::string> StdFileSystem::readFile(const std::string& path, uint64_t maxBytes) const {
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) <= maxBytes) {
        // The bytes are read straight into the string, not over zeros first.
        const size_t size = size_t(st.st_size);
        std::string data;
        size_t done = 0;
        data.resize_and_overwrite(size, [&](char* buf, size_t n) {
            while (done < n) {
                ssize_t got = ::read(fd, buf + done, n - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += size_t(got);
            }
            return done;
        });
        if (done == size) out = std::move(data);
    }
    ::close(fd);
    return out;
}

std::shared_ptr<const std::string_view> StdFileSystem::mapFile(const std::string& path, uint64_t maxBytes) const {
#if defined(_WIN32)
    return FileSystem::mapFile(path, maxBytes);
#else
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return nullptr;
    struct stat st {};
    const bool fits = ::fstat(fd, &st) == 0 && uint64_t(st.st_size) <= maxBytes;
    const size_t size = fits ? size_t(st.st_size) : 0;
    void* at = fits && size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);  // the mapping keeps the file
    if (at == MAP_FAILED) return fits ? FileSystem::mapFile(path, maxBytes) : nullptr;
    // The records are visited here and there (a card's picture when it is
    // shown): no reading ahead of what is touched.
    ::madvise(at, size, MADV_RANDOM);
    struct Mapped {
        std::string_view view;
        ~Mapped() { ::munmap(const_cast<char*>(view.data()), view.size()); }
    };
    auto m = std::make_shared<Mapped>();
    m->view = std::string_view(static_cast<const char*>(at), size);
    return std::shared_ptr<const std::string_view>(m, &m->view);
#endif
}

// The running program's own file, as each system tells it; "" when it cannot.
std::string StdFileSystem::executablePath() const {
#if defined(_WIN32)
    // The buffer grows until the path fits (long paths exceed MAX_PATH).
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        std::vector<wchar_t> buf(size);
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), size);
        if (n == 0) return {};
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
    if (_NSGetExecutablePath(buf.data(), &size) != 0) return {};
    // The path may hold symbolic links and "..": give the file itself.
    std::error_code ec;
    auto p = fs::weakly_canonical(fs::path(buf.data()), ec);
    return ec ? std::string(buf.data()) : p.string();
#else
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
#endif
}

std::string StdFileSystem::tempFolder() const {
    std::error_code ec;
    auto p = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : p.string();
}

}  // namespace kl

namespace kl {

std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> ItemPath(const std::string& folder, const std::string& text) {
    if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
    if (text[0] == '/') return text;
    return ChildPath(folder, text);
}

bool IsWithin(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

bool StdFileSystem::remove(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::remove(path, ec);
}

std::string StdFileSystem::canonicalPath(const std::string& path) const {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) return {};
    std::string s = p.lexically_normal().string();
    // "/a/b/" and "/a/b" are the same folder.
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool StdFileSystem::createFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectory(path);
}

std::optional<std::string> StdFileSystem::attribute(const std::string& path, const std::string& name) const {
#if defined(__linux__)
    char buf[256];
    ssize_t n = ::getxattr(path.c_str(), name.c_str(), buf, sizeof buf);
    if (n < 0) return std::nullopt;
    return std::string(buf, size_t(n));
#else
    return std::nullopt;
#endif
}

bool StdFileSystem::setAttribute(const std::string& path, const std::string& name, std::string_view value) {
#if defined(__linux__)
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
#else
    return false;
#endif
}

std::string StdFileSystem::configFolder() const {
    // Only an absolute $XDG_CONFIG_HOME counts; a relative one is ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    return h.empty() ? std::string() : ChildPath(h, ".config");
}

}  // namespace kl
