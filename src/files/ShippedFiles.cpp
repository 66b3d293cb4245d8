/*
 * Keeps the lists of files and folders found below the application folder. The constructor takes
 * them from the record when Load accepts it; otherwise it scans the folder, if IsGamesOwnFolder
 * allows that, and writes the record anew. The record is text: a header naming the folder, then
 * one relative path a line, folders marked by a trailing "/". files_ and folders_ hold the same
 * relative paths, and Forget removes one and rewrites the record.
 */
#include "files/ShippedFiles.h"

#include <deque>
#include <utility>
#include <vector>

#include "base/Paths.h"
#include "platform/FileSystem.h"

namespace kl {

namespace {
constexpr int kMaxDepth = 4;
constexpr size_t kMaxEntries = 2000;
const char* const kRecordHeader = "# kestrelite shipped files of ";

// The user's standard folders, as user-dirs.dirs names them, and the usual
// English names when it does not.
std::vector<std::string> UserFolders(const FileSystem& fs, const std::string& home) {
    std::vector<std::string> out;
    for (const char* name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Public", "Templates", "Videos"})
        out.push_back(ChildPath(home, name));
    auto text = fs.readFile(ChildPath(fs.configFolder(), "user-dirs.dirs"), 64 * 1024);
    if (!text) return out;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(at, end - at);
        at = end + 1;
        size_t open = line.find("=\"");
        if (line.rfind("XDG_", 0) != 0 || open == std::string::npos || line.back() != '"') continue;
        // The text between the quotes: in XDG_MUSIC_DIR="$HOME/Music" open is 13 and the line is
        // 27 long, so 11 characters from position 15 are taken, and home replaces "$HOME" below.
        // When the line ends at the opening quote, the length wraps to npos and the value comes
        // out empty, which is passed over.
        std::string value = line.substr(open + 2, line.size() - open - 3);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/') out.push_back(value);
    }
    return out;
}

// Compares the paths as written first, then as the file system resolves them, so two spellings of
// one folder match; an empty canonical path matches nothing.
bool Same(const FileSystem& fs, const std::string& a, const std::string& b) {
    auto na = NormalPath("/", a), nb = NormalPath("/", b);
    if (na && nb && *na == *nb) return true;
    std::string ca = fs.canonicalPath(a), cb = fs.canonicalPath(b);
    return !ca.empty() && ca == cb;
}
}  // namespace

bool ShippedFiles::IsGamesOwnFolder(const FileSystem& fs, const std::string& folder) {
    auto f = NormalPath("/", folder);
    if (!f || *f == "/") return false;
    const std::string home = fs.homeFolder();
    if (!home.empty()) {
        // The home folder and every folder above it.
        auto h = NormalPath("/", home);
        std::string ch = fs.canonicalPath(home), cf = fs.canonicalPath(*f);
        if ((h && IsWithin(*h, *f)) || (!ch.empty() && !cf.empty() && IsWithin(ch, cf))) return false;
        for (const std::string& user : UserFolders(fs, home))
            if (Same(fs, *f, user)) return false;
    }
    for (const std::string& temp : {std::string("/tmp"), std::string("/var/tmp"), std::string("/dev/shm"),
                                    fs.systemTempFolder()})
        if (!temp.empty() && Same(fs, *f, temp)) return false;
    return true;
}

ShippedFiles::ShippedFiles(FileSystem& fs, std::string applicationFolder, std::string record, std::string within)
    : fs_(fs), app_(std::move(applicationFolder)), record_(std::move(record)), within_(std::move(within)) {
    if (app_.empty() || Load()) return;
    if (IsGamesOwnFolder(fs_, app_)) Scan();
    // Saved even when the folder was not scanned: the record then holds the header alone, and the
    // next run's Load accepts it with empty lists.
    Save();
}

bool ShippedFiles::Load() {
    auto in = fs_.openFile(record_, within_);
    if (!in) return false;
    std::string text = in->read(4 * 1024 * 1024);
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            // Made for another folder: the game has moved.
            if (line != kRecordHeader + app_) return false;
            first = false;
        } else if (!line.empty() && line.back() == '/') {
            folders_.insert(line.substr(0, line.size() - 1));
        } else if (!line.empty()) {
            files_.insert(line);
        }
    }
    // An empty record has no header line and counts as none, so the constructor goes on as at a
    // first run.
    return !first;
}

void ShippedFiles::Scan() {
    std::deque<std::pair<std::string, int>> folders{{"", 0}};
    size_t seen = 0;
    // Breadth first, so entries near the top are counted before deeper ones when the limit cuts
    // the walk short. Names skipped below count too.
    while (!folders.empty() && seen < kMaxEntries) {
        auto [rel, depth] = folders.front();
        folders.pop_front();
        const std::string here = rel.empty() ? app_ : ChildPath(app_, rel);
        for (const FileSystem::Entry& e : fs_.list(here, app_, kMaxEntries - seen)) {
            ++seen;
            // A line break in a name would split its entry in the record, which holds one path a
            // line.
            if (e.name.empty() || e.name[0] == '.' || e.name.find_first_of("\r\n") != std::string::npos) continue;
            const std::string path = rel.empty() ? e.name : rel + "/" + e.name;
            if (e.kind == FileSystem::Entry::File) {
                files_.insert(path);
            } else if (e.kind == FileSystem::Entry::Folder) {
                const bool otherGame = (e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".app") == 0) ||
                                       fs_.exists(ChildPath(ChildPath(app_, path), "kestrelite.dat"), app_);
                // With a limit of 4, a/b/c is entered at depth 3, but a/b/c/d is neither entered
                // nor recorded.
                if (otherGame || depth + 1 >= kMaxDepth) continue;
                folders_.insert(path);
                folders.emplace_back(path, depth + 1);
            }
        }
    }
}

void ShippedFiles::Save() {
    auto out = fs_.createFile(record_, within_);
    if (!out) return;
    std::string text = kRecordHeader + app_ + "\n";
    for (const std::string& f : folders_) text += f + "/\n";
    for (const std::string& f : files_) text += f + "\n";
    out->write(text);
}

void ShippedFiles::Forget(const std::string& rel) {
    // Both sets are tried, and the record is rewritten only when one of them held the name.
    if (files_.erase(rel) + folders_.erase(rel) > 0) Save();
}

}  // namespace kl
