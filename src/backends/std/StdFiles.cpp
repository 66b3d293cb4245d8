// Files opened for writing and reading, as C streams: bytes pass unchanged.
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/std/StdFileSystem.h"
#include "base/Paths.h"
#include "formats/io/OpenBeneath.h"

namespace kl {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

class StdOutputFile : public OutputFile {
public:
    explicit StdOutputFile(FilePtr f) : f_(std::move(f)) {}
    // Closing pushes the data to the disk first.
    ~StdOutputFile() override { sync(); }
    bool write(std::string_view bytes) override {
        return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f_.get()) == bytes.size();
    }
    bool sync() override { return std::fflush(f_.get()) == 0 && ::fsync(fileno(f_.get())) == 0; }

private:
    FilePtr f_;
};

class StdInputFile : public InputFile {
public:
    explicit StdInputFile(FilePtr f) : f_(std::move(f)) {}
    int readByte() override {
        int c = std::getc(f_.get());
        return c == EOF ? -1 : c;
    }
    std::string read(uint64_t count) override {
        // Read in pieces, so that a huge count allocates only what the file holds.
        std::string out;
        char buf[65536];
        while (count > 0) {
            size_t want = count < sizeof buf ? size_t(count) : sizeof buf;
            size_t got = std::fread(buf, 1, want, f_.get());
            out.append(buf, got);
            count -= got;
            if (got < want) break;
        }
        return out;
    }

private:
    FilePtr f_;
};

}  // namespace

namespace {
// path opened with flags as it is, or below within (a descriptor, or -1).
int OpenWithin(const std::string& path, const std::string& within, int flags) {
    if (path.empty()) return -1;
    if (within.empty()) return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (!IsWithin(path, within)) {
        errno = EXDEV;
        return -1;
    }
    int root = ::open(within.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return -1;
    std::string_view rest = std::string_view(path).substr(within.size());
    while (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    int fd = OpenBeneath(root, rest, flags, 0666);
    ::close(root);
    return fd;
}

// A regular file with a second name may be a link made to a file elsewhere.
bool SecondName(int fd, const std::string& within) {
    struct stat st {};
    return !within.empty() && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}
}  // namespace

int OpenPathOnly(const std::string& path, const std::string& within, bool followLast) {
    int fd = OpenWithin(path, within, O_PATH | (followLast ? 0 : O_NOFOLLOW));
    if (fd >= 0 && SecondName(fd, within)) {
        ::close(fd);
        errno = EMLINK;
        return -1;
    }
    return fd;
}

int OpenRegularFile(const std::string& path, int flags, const std::string& within) {
    // Emptied only once it is known to be a regular file of one name.
    const bool truncate = flags & O_TRUNC;
    int fd = OpenWithin(path, within, (flags & ~O_TRUNC) | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || SecondName(fd, within) ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::unique_ptr<OutputFile> StdFileSystem::createFile(const std::string& path, const std::string& within) {
    int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, within);
    if (fd < 0) return nullptr;
    FilePtr f(::fdopen(fd, "wb"));
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<StdOutputFile>(std::move(f));
}

std::unique_ptr<InputFile> StdFileSystem::openFile(const std::string& path, const std::string& within) {
    // Regular files only: a device or a pipe never ends.
    int fd = OpenRegularFile(path, O_RDONLY, within);
    if (fd < 0) return nullptr;
    FilePtr f(::fdopen(fd, "rb"));
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<StdInputFile>(std::move(f));
}

}  // namespace kl
