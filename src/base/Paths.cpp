/*
 * Joins, splits and normalises paths by their text alone, so symbolic links are not resolved.
 * NormalPath builds on ItemPath, which builds on ChildPath; IsWithin compares plain prefixes and
 * therefore needs paths that are already normalised.
 */
#include "base/Paths.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace kl {

std::string ParentFolder(const std::string& path) {
    fs::path p(path);
    if (p.has_filename()) return p.parent_path().string();
    // For "/a/b/" the first parent_path gives "/a/b" and the second "/a".
    return p.parent_path().parent_path().string();  // trailing separator
}

std::string ChildPath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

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
    // The prefix must end at a separator: "/a/bc" is not within "/a/b". A folder ending in '/',
    // such as the root, brings its own.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::optional<std::string> NormalPath(const std::string& folder, const std::string& text) {
    std::optional<std::string> item = ItemPath(folder, text);
    // A relative folder joined with relative text is still relative, so it gives nothing.
    if (!item || (*item)[0] != '/') return std::nullopt;
    // The parts are views into item, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest(*item);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string out;
    for (std::string_view part : parts) (out += '/') += part;
    // No parts left means the root: "/a/.." gives "/", while "/a/./b/../c" gives "/a/c".
    return out.empty() ? std::string("/") : out;
}

}  // namespace kl
