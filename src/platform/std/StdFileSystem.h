// The file system through the C++ standard library, shared by both platforms.
#pragma once

#include "platform/FileSystem.h"

namespace kl {

class StdFileSystem : public FileSystem {
public:
    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    std::optional<std::string> readFile(const std::string& path, uint64_t maxBytes) const override;
    std::optional<uint64_t> fileSize(const std::string& path) const override;
    std::string executablePath() const override;
    std::string tempFolder() const override;
};

}  // namespace kl
