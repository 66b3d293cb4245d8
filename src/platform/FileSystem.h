// Files as the player needs them. Paths are native UTF-8 paths.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// A file open for writing: bytes go out unchanged.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Pushes everything written so far to the disk.
    virtual bool sync() = 0;
};

// A file open for reading, from its start.
class InputFile {
public:
    virtual ~InputFile() = default;
    // The next byte (0 to 255), or -1 at the end of the file.
    virtual int readByte() = 0;
    // Up to count bytes from the position (fewer at the end).
    virtual std::string read(uint64_t count) = 0;
};

// Each operation that takes a path may also take within, an absolute folder
// the path lies below: the path is then looked up relative to that folder's
// handle, so that no symbolic link, "..", /proc link or rename on the way
// leads out of it, and a regular file there with more than one name (a hard
// link, perhaps to a file elsewhere) counts as absent. An empty within takes
// the path as it is, links and all.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const std::string& path, const std::string& within = {}) const = 0;
    virtual bool isDirectory(const std::string& path, const std::string& within = {}) const = 0;
    // True for a regular file (or a link to one): not a folder, a pipe or a device.
    virtual bool isRegularFile(const std::string& path, const std::string& within = {}) const = 0;
    // The whole file, or nothing when it cannot be opened, is not a regular
    // file or is larger than maxBytes. Never waits for a writer (a FIFO).
    virtual std::optional<std::string> readFile(const std::string& path,
                                                uint64_t maxBytes = UINT64_MAX) const = 0;
    // The whole file as read-only bytes that stay valid while the result is
    // kept, or nothing as for readFile. The bytes are the program's own copy:
    // another program shortening or rewriting the file later changes nothing.
    virtual std::shared_ptr<const std::string_view> holdFile(const std::string& path,
                                                             uint64_t maxBytes = UINT64_MAX) const {
        auto bytes = readFile(path, maxBytes);
        if (!bytes) return nullptr;
        struct Held {
            std::string data;
            std::string_view view;
        };
        auto held = std::make_shared<Held>();
        held->data = std::move(*bytes);
        held->view = held->data;
        return std::shared_ptr<const std::string_view>(held, &held->view);
    }
    virtual std::optional<uint64_t> fileSize(const std::string& path, const std::string& within = {}) const = 0;
    virtual std::string executablePath() const = 0;
    // The run's own temporary folder, made on first use.
    virtual std::string tempFolder() const = 0;
    // The system's temporary folder ($TMPDIR, else /tmp), which holds it.
    virtual std::string systemTempFolder() const = 0;

    // Creates the file, or empties an existing regular one; nothing when that
    // fails or the path names a pipe, a device or a folder.
    virtual std::unique_ptr<OutputFile> createFile(const std::string& path, const std::string& within = {}) = 0;
    // Opens a regular file for reading; nothing when that fails.
    virtual std::unique_ptr<InputFile> openFile(const std::string& path, const std::string& within = {}) = 0;
    // Deletes a file or an empty folder.
    virtual bool remove(const std::string& path, const std::string& within = {}) = 0;
    // The absolute path (a relative one is taken from the working folder)
    // with every symbolic link, "." and ".." resolved; a
    // tail that does not exist yet is kept, normalised. Empty when the path
    // cannot be resolved.
    virtual std::string canonicalPath(const std::string& path) const = 0;
    // Makes the folder and those above it that are missing (below within
    // only, when given; mode 0700 for the ones made there).
    virtual bool createFolders(const std::string& path, const std::string& within = {}) = 0;
    // The names in a folder (no "." or ".."), each with whether it is a
    // folder; links are listed as neither and not followed. Empty when the
    // folder cannot be read; at most maxEntries.
    struct Entry {
        std::string name;
        enum Kind { File, Folder, Other } kind = Other;
    };
    virtual std::vector<Entry> list(const std::string& folder, const std::string& within = {},
                                    size_t maxEntries = 4096) const = 0;
    // An extended attribute of the file; nothing when it has none or the
    // file system keeps none.
    virtual std::optional<std::string> attribute(const std::string& path, const std::string& name,
                                                 const std::string& within = {}) const = 0;
    // False when the file system refuses it.
    virtual bool setAttribute(const std::string& path, const std::string& name, std::string_view value,
                              const std::string& within = {}) = 0;
    // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    virtual std::string configFolder() const = 0;
    // The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
    virtual std::string dataHome() const = 0;
    // The user's home folder ($HOME, else the password database's).
    virtual std::string homeFolder() const = 0;
};

}  // namespace kl
