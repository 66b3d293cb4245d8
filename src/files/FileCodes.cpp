#include "files/FileCodes.h"

#include "platform/FileSystem.h"

namespace kl {

namespace {
const char* const kFinderInfo = "user.com.apple.FinderInfo";
constexpr size_t kInfoSize = 32;

void Put(std::string& info, size_t at, const std::string& code) {
    for (size_t i = 0; i < 4; ++i) info[at + i] = i < code.size() ? code[i] : '\0';
}
}  // namespace

std::string FileCodes::Info(const std::string& path) const {
    if (auto m = memory_.find(path); m != memory_.end()) return m->second;
    std::string info = fs_.attribute(path, kFinderInfo).value_or(std::string());
    info.resize(kInfoSize, '\0');
    return info;
}

std::string FileCodes::Code(const std::string& path, size_t at) const {
    std::string code = Info(path).substr(at, 4);
    while (!code.empty() && code.back() == '\0') code.pop_back();
    return code;
}

void FileCodes::Store(const std::string& path, const std::string& info) {
    if (fs_.setAttribute(path, kFinderInfo, info)) memory_.erase(path);
    else memory_[path] = info;
}

void FileCodes::SetCode(const std::string& path, size_t at, const std::string& code) {
    std::string info = Info(path);
    Put(info, at, code);
    Store(path, info);
}

void FileCodes::SetBoth(const std::string& path, const std::string& type, const std::string& creator) {
    std::string info = Info(path);
    Put(info, 0, type);
    Put(info, 4, creator);
    Store(path, info);
}

}  // namespace kl
