#include "backends/std/GameArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "backends/std/StdFileSystem.h"
#include "formats/datafile/DataFile.h"

namespace kl {

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// A short fingerprint of the archive as it is now (its path, size and time),
// so that a changed archive unpacks anew beside the old one.
std::string Fingerprint(const fs::path& archive) {
    std::error_code ec;
    const std::string path = fs::absolute(archive, ec).lexically_normal().string();
    const auto size = fs::file_size(archive, ec);
    const auto time = fs::last_write_time(archive, ec).time_since_epoch().count();
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    mix(path.data(), path.size());
    mix(&size, sizeof size);
    mix(&time, sizeof time);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The stem of the archive's name, kept to plain characters for the folder name.
std::string Stem(const fs::path& archive) {
    std::string name = archive.filename().string();
    for (const char* ext : {".tar.gz", ".tar.bz2", ".tar.xz", ".tgz", ".tbz2", ".txz", ".zip", ".tar"})
        if (EndsWith(name, ext)) {
            name.resize(name.size() - std::string(ext).size());
            break;
        }
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    if (out.empty() || out[0] == '.') out = "game" + out;
    return out.substr(0, 64);
}

// The entry's name as a relative path inside the new folder, or empty when
// the name would lead outside it. "__MACOSX/a/._b" becomes "a/._b".
std::optional<fs::path> SafeName(const std::string& raw, bool& refused) {
    if (raw.empty() || raw[0] == '/' || raw[0] == '\\' || (raw.size() > 1 && raw[1] == ':')) {
        refused = true;
        return std::nullopt;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= raw.size()) {
        size_t end = raw.find_first_of("/\\", start);
        if (end == std::string::npos) end = raw.size();
        std::string part = raw.substr(start, end - start);
        if (part == "..") {
            refused = true;
            return std::nullopt;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    if (!parts.empty() && parts[0] == "__MACOSX") parts.erase(parts.begin());
    if (parts.empty()) return std::nullopt;
    fs::path p;
    for (const std::string& part : parts) p /= part;
    return p;
}

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Unpacks into the empty folder dest; an error text when it cannot.
std::string Unpack(const fs::path& archivePath, const fs::path& dest) {
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_gnutar(a.get());
    if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        return std::string("it cannot be read as a .zip or .tar archive (") + archive_error_string(a.get()) + ")";
    uint64_t total = 0;
    int entries = 0;
    std::vector<char> buf(1 << 16);
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return std::string("it is damaged (") + archive_error_string(a.get()) + ")";
        if (++entries > kMaxUnpackedEntries) return "it holds more than " + std::to_string(kMaxUnpackedEntries) + " files";
        const char* utf8 = archive_entry_pathname_utf8(e);
        const std::string raw = utf8 ? utf8 : (archive_entry_pathname(e) ? archive_entry_pathname(e) : "");
        bool refused = false;
        auto name = SafeName(raw, refused);
        if (refused) return "it names a file outside its own folder (" + raw + ")";
        if (!name) continue;
        const auto type = archive_entry_filetype(e);
        std::error_code ec;
        const fs::path target = dest / *name;
        if (type == AE_IFDIR) {
            fs::create_directories(target, ec);
            if (ec) return "a folder cannot be made in " + dest.string() + " (" + ec.message() + ")";
            continue;
        }
        // Links (symbolic or hard), devices and pipes are not made: a game
        // needs none, and a link could lead out of the folder.
        if (type != AE_IFREG || archive_entry_hardlink(e)) continue;
        fs::create_directories(target.parent_path(), ec);
        // A folder of the same name, or a file made through a folder that is
        // a file: both are the archive's own conflicts, not ours to settle.
        if (ec || fs::exists(fs::symlink_status(target))) return "it holds " + raw + " twice or as both file and folder";
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return "a file cannot be written in " + dest.string();
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buf.data(), buf.size());
            if (n == 0) break;
            if (n < 0) return std::string("it is damaged (") + archive_error_string(a.get()) + ")";
            total += uint64_t(n);
            if (total > kMaxUnpackedBytes)
                return "it unpacks to more than " + std::to_string(kMaxUnpackedBytes >> 30) + " GiB";
            out.write(buf.data(), n);
            if (!out) return "a file cannot be written in " + dest.string() + " (is the disk full?)";
        }
        out.close();
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read, ec);
    }
    return {};
}

}  // namespace

bool IsGameArchive(const std::string& path) {
    for (const char* ext : {".zip", ".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tbz2", ".tar.xz", ".txz"})
        if (EndsWith(path, ext)) return true;
    return false;
}

std::string PlayerCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/kestrelite";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/kestrelite";
}

std::string FindGameIn(const std::string& folder) {
    StdFileSystem files;
    if (!FindDataFile(files, folder).empty()) return folder;
    // One level down, then two: a bundle first, then a folder holding a game.
    std::vector<fs::path> level{folder};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<fs::path> next;
        std::vector<std::string> found;
        for (const fs::path& dir : level) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
                const std::string name = entry.path().filename().string();
                if (name == "__MACOSX" || name.starts_with(".")) continue;
                if (!FindDataFile(files, entry.path().string()).empty()) found.push_back(entry.path().string());
                else next.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end(), [](const std::string& x, const std::string& y) {
            return EndsWith(x, ".app") != EndsWith(y, ".app") ? EndsWith(x, ".app") : x < y;
        });
        if (!found.empty()) return found.front();
        level = std::move(next);
    }
    return {};
}

UnpackedGame UnpackGameArchive(const std::string& archivePath, const std::string& cacheRoot) {
    const fs::path archive(archivePath);
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return {{}, "it is not there or is not a file"};
    const fs::path games = fs::path(cacheRoot) / "games";
    const fs::path dest = games / (Stem(archive) + "-" + Fingerprint(archive));
    if (!fs::is_directory(dest, ec)) {
        fs::create_directories(games, ec);
        if (ec) return {{}, "the cache folder " + games.string() + " cannot be made (" + ec.message() + ")"};
        // Unpacked beside its final name, then renamed: a folder of that
        // name is always whole, and two players unpacking at once both win.
        const fs::path part = games / (dest.filename().string() + ".part-" + std::to_string(::getpid()));
        fs::remove_all(part, ec);
        fs::create_directories(part, ec);
        std::string error = ec ? "the folder " + part.string() + " cannot be made" : Unpack(archive, part);
        if (!error.empty()) {
            fs::remove_all(part, ec);
            return {{}, error};
        }
        fs::rename(part, dest, ec);
        if (ec) fs::remove_all(part, ec);
    }
    std::string game = FindGameIn(dest.string());
    if (game.empty()) return {{}, "it holds no Kestrelite game (no kestrelite.dat, no .app bundle)"};
    return {game, {}};
}

std::string ResolveGameArgument(const std::string& game, std::string& error) {
    error.clear();
    std::error_code ec;
    if (game.empty() || !IsGameArchive(game) || fs::is_directory(game, ec)) return game;
    UnpackedGame u = UnpackGameArchive(game, PlayerCacheFolder());
    if (u.game.empty()) error = "cannot open the archive " + game + ": " + u.error;
    return u.game;
}

}  // namespace kl
