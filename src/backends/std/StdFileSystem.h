// The file system through the C++ standard library and POSIX, shared by both
// platforms. Extended attributes are Linux's (sys/xattr.h); elsewhere the
// file system keeps none.
#pragma once

#include "platform/FileSystem.h"

namespace kl {

class StdFileSystem : public FileSystem {
public:
    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    bool isRegularFile(const std::string& path) const override;
    std::optional<std::string> readFile(const std::string& path, uint64_t maxBytes) const override;
    std::shared_ptr<const std::string_view> mapFile(const std::string& path, uint64_t maxBytes) const override;
    std::optional<uint64_t> fileSize(const std::string& path) const override;
    std::string executablePath() const override;
    std::string tempFolder() const override;
    std::unique_ptr<OutputFile> createFile(const std::string& path) override;
    std::unique_ptr<InputFile> openFile(const std::string& path) override;
    bool remove(const std::string& path) override;
    std::string canonicalPath(const std::string& path) const override;
    bool createFolders(const std::string& path) override;
    std::optional<std::string> attribute(const std::string& path, const std::string& name) const override;
    bool setAttribute(const std::string& path, const std::string& name, std::string_view value) override;
    std::string configFolder() const override;
};

// A descriptor for path opened with flags (O_RDONLY, O_WRONLY|O_CREAT|O_TRUNC ...),
// or -1. The open never waits (a FIFO would block until its other end comes),
// and anything but a regular file is refused; the descriptor then blocks as usual.
int OpenRegularFile(const std::string& path, int flags);

}  // namespace kl
