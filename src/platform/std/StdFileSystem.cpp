/*
 * Answers questions about paths and files through std::filesystem, passing error codes so that a
 * failed lookup becomes false, nullopt or a fallback instead of an exception. The two path helpers
 * work on the text alone and never touch the disk. No state is kept between calls.
 */
#include "platform/std/StdFileSystem.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kl {

std::string ParentFolder(const std::string& path) {
    fs::path p(path);
    if (p.has_filename()) return p.parent_path().string();
    // For "/a/b/" the first parent_path only drops the separator, giving "/a/b"; the second gives
    // "/a".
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

std::optional<uint64_t> StdFileSystem::fileSize(const std::string& path) const {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<std::string> StdFileSystem::readFile(const std::string& path, uint64_t maxBytes) const {
    // On Linux an ifstream can open a directory, so that case is refused first.
    if (isDirectory(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    auto size = fileSize(path);
    // Tested before the buffer is allocated, so maxBytes also bounds the memory; a file of exactly
    // maxBytes passes.
    if (!size || *size > maxBytes) return std::nullopt;
    std::string data(size_t(*size), '\0');
    in.read(data.data(), std::streamsize(data.size()));
    if (size_t(in.gcount()) != data.size()) return std::nullopt;
    return data;
}

std::string StdFileSystem::executablePath() const {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string StdFileSystem::tempFolder() const {
    std::error_code ec;
    auto p = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : p.string();
}

}  // namespace kl
