// Files as the player needs them. Paths are native UTF-8 paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kl {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const std::string& path) const = 0;
    virtual bool isDirectory(const std::string& path) const = 0;
    // The whole file, or nothing when it cannot be opened or is larger than maxBytes.
    virtual std::optional<std::string> readFile(const std::string& path,
                                                uint64_t maxBytes = UINT64_MAX) const = 0;
    virtual std::optional<uint64_t> fileSize(const std::string& path) const = 0;
    virtual std::string executablePath() const = 0;
    virtual std::string tempFolder() const = 0;
};

// Path helpers (plain string work, no system calls).
std::string ParentFolder(const std::string& path);
std::string ChildPath(const std::string& folder, const std::string& name);

}  // namespace kl
