// The Mac OS type and creator codes of files. They are kept with the file in
// its extended attribute user.com.apple.FinderInfo (32 bytes: the type at
// bytes 0 to 3, the creator at 4 to 7, the rest kept as found or zero), so
// that copies that keep attributes (cp -a) keep them. Where the file system
// refuses extended attributes they are kept in memory for the run.
//
// A code is its first four bytes; a shorter one is padded with NUL bytes,
// which reading drops again. A file with no codes reads as the empty string.
#pragma once

#include <map>
#include <string>

namespace kl {

class FileSystem;

// The codes of a file a game reached: its path, the folder it is opened
// below (see FileSystem), and whether the game may change the file (codes
// set on a file it may only read are kept in memory for the run).
struct CodedFile {
    std::string path;
    std::string within;
    bool writable = true;
};

class FileCodes {
public:
    explicit FileCodes(FileSystem& fs) : fs_(fs) {}
    std::string Type(const CodedFile& f) const { return Code(f, 0); }
    std::string Creator(const CodedFile& f) const { return Code(f, 4); }
    void SetType(const CodedFile& f, const std::string& code) { SetCode(f, 0, code); }
    void SetCreator(const CodedFile& f, const std::string& code) { SetCode(f, 4, code); }
    // Sets both at once (a file just made).
    void SetBoth(const CodedFile& f, const std::string& type, const std::string& creator);
    // The file is gone: its codes kept in memory go with it.
    void Forget(const std::string& path) { memory_.erase(path); }

private:
    std::string Info(const CodedFile& f) const;  // the 32 bytes, zero when none
    std::string Code(const CodedFile& f, size_t at) const;
    void SetCode(const CodedFile& f, size_t at, const std::string& code);
    void Store(const CodedFile& f, const std::string& info);
    FileSystem& fs_;
    std::map<std::string, std::string> memory_;  // path: the 32 bytes
};

}  // namespace kl
