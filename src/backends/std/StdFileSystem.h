// The file system through the C++ standard library and POSIX, shared by both
// platforms. Extended attributes are Linux's (sys/xattr.h); elsewhere the
// file system keeps none.
#pragma once

#include "platform/FileSystem.h"

namespace kl {

class StdFileSystem : public FileSystem {
public:
    StdFileSystem() = default;
    StdFileSystem(const StdFileSystem&) = delete;
    StdFileSystem& operator=(const StdFileSystem&) = delete;
    ~StdFileSystem() override;  // removes the private temporary folder
    bool exists(const std::string& path, const std::string& within = {}) const override;
    bool isDirectory(const std::string& path, const std::string& within = {}) const override;
    bool isRegularFile(const std::string& path, const std::string& within = {}) const override;
    std::optional<std::string> readFile(const std::string& path, uint64_t maxBytes = UINT64_MAX) const override;
    std::shared_ptr<const std::string_view> holdFile(const std::string& path,
                                                     uint64_t maxBytes = UINT64_MAX) const override;
    std::optional<uint64_t> fileSize(const std::string& path, const std::string& within = {}) const override;
    std::string executablePath() const override;
    // A folder of this run's own (mode 0700) in the system's temporary
    // folder, made on first use and removed with its contents at the end.
    std::string tempFolder() const override;
    std::string systemTempFolder() const override;
    std::unique_ptr<OutputFile> createFile(const std::string& path, const std::string& within = {}) override;
    std::unique_ptr<InputFile> openFile(const std::string& path, const std::string& within = {}) override;
    bool remove(const std::string& path, const std::string& within = {}) override;
    std::string canonicalPath(const std::string& path) const override;
    bool createFolders(const std::string& path, const std::string& within = {}) override;
    std::vector<Entry> list(const std::string& folder, const std::string& within, size_t maxEntries = 4096) const override;
    std::optional<std::string> attribute(const std::string& path, const std::string& name,
                                         const std::string& within = {}) const override;
    bool setAttribute(const std::string& path, const std::string& name, std::string_view value,
                      const std::string& within = {}) override;
    std::string configFolder() const override;
    std::string dataHome() const override;
    std::string homeFolder() const override;

private:
    mutable std::string private_;
};

// A descriptor for path opened with flags (O_RDONLY, O_WRONLY|O_CREAT|O_TRUNC ...),
// or -1. The open never waits (a FIFO would block until its other end comes),
// and anything but a regular file is refused; the descriptor then blocks as
// usual. With within, the path is opened below that folder (OpenBeneath) and
// a file with more than one name is refused too.
int OpenRegularFile(const std::string& path, int flags, const std::string& within = {});

// A descriptor for path (any kind of file, O_PATH) as the operations above
// find it, or -1: below within when given, with the same refusals.
int OpenPathOnly(const std::string& path, const std::string& within, bool followLast = true);

}  // namespace kl
