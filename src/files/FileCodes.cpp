/*
 * Keeps a file's four-byte type (offset 0) and creator (offset 4) in a 32-byte extended attribute,
 * or in memory when that can't be written. Setters patch the whole record, so its other bytes
 * survive.
 */
#include "files/FileCodes.h"

#include "platform/FileSystem.h"

namespace kl {

namespace {
const char* const kFinderInfo = "user.com.apple.FinderInfo";
constexpr size_t kInfoSize = 32;

void Put(std::string& info, size_t at, const std::string& code) {
    // "AB" is stored as A, B, NUL, NUL; bytes past the fourth are dropped.
    for (size_t i = 0; i < 4; ++i) info[at + i] = i < code.size() ? code[i] : '\0';
}
}  // namespace

std::string FileCodes::Info(const CodedFile& f) const {
    if (auto m = memory_.find(f.path); m != memory_.end()) return m->second;
    std::string info = fs_.attribute(f.path, kFinderInfo, f.within).value_or(std::string());
    // A missing or short attribute reads as zeros, so Code's substr stays in range and gives "".
    info.resize(kInfoSize, '\0');
    return info;
}

std::string FileCodes::Code(const CodedFile& f, size_t at) const {
    std::string code = Info(f).substr(at, 4);
    while (!code.empty() && code.back() == '\0') code.pop_back();
    return code;
}

void FileCodes::Store(const CodedFile& f, const std::string& info) {
    // A successful write drops the remembered record, which would otherwise keep hiding the
    // attribute from Info.
    if (f.writable && fs_.setAttribute(f.path, kFinderInfo, info, f.within)) memory_.erase(f.path);
    else memory_[f.path] = info;
}

void FileCodes::SetCode(const CodedFile& f, size_t at, const std::string& code) {
    std::string info = Info(f);
    Put(info, at, code);
    Store(f, info);
}

void FileCodes::SetBoth(const CodedFile& f, const std::string& type, const std::string& creator) {
    std::string info = Info(f);
    Put(info, 0, type);
    Put(info, 4, creator);
    Store(f, info);
}

}  // namespace kl
