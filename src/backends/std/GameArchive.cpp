/*
 * Turns a packed game into a folder the player can open. ResolveGameArgument hands back unchanged
 * what is not named like an archive; an archive is unpacked into the cache under a name made of
 * its stem and fingerprint, and a later start that finds this folder skips the unpacking. The game
 * is then searched for in that folder and up to two levels below it. Errors travel up as phrases
 * about "it", which ResolveGameArgument completes with the archive's name.
 */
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
#include "formats/io/SharedLibrary.h"

#ifndef KL_ARCHIVE_LIBRARY
#define KL_ARCHIVE_LIBRARY "libarchive.so.13"
#endif

namespace kl {

namespace fs = std::filesystem;

namespace {

// Only s is lowered, so tail has to be given in lower case: "GAME.ZIP" ends with ".zip", but a
// tail of ".ZIP" would match nothing.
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
    // Absolute and normalised, so "a.zip" and "./x/../a.zip" named from the same folder give one
    // fingerprint and share one unpacked copy.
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
    // Sixteen hex digits and the closing null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The stem of the archive's name, kept to plain characters for the folder name.
std::string Stem(const fs::path& archive) {
    // "My Game (1).tar.gz" loses its extension and becomes "My_Game__1_".
    std::string name = archive.filename().string();
    for (const char* ext : {".tar.gz", ".tar.bz2", ".tar.xz", ".tgz", ".tbz2", ".txz", ".zip", ".tar"})
        if (EndsWith(name, ext)) {
            name.resize(name.size() - std::string(ext).size());
            break;
        }
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    // A leading dot would make the folder hidden, and a name that is only an extension leaves
    // nothing: ".zip" gives "game".
    if (out.empty() || out[0] == '.') out = "game" + out;
    return out.substr(0, 64);
}

// The entry's name as a relative path inside the new folder, or empty when
// the name would lead outside it. "__MACOSX/a/._b" becomes "a/._b".
std::optional<fs::path> SafeName(const std::string& raw, bool& refused) {
    // The two empty results differ by refused: true rejects the whole archive, false means the
    // entry names nothing to make, such as "./" or "__MACOSX/", and is skipped. An empty name, an
    // absolute one and one with a drive letter are refused.
    if (raw.empty() || raw[0] == '/' || raw[0] == '\\' || (raw.size() > 1 && raw[1] == ':')) {
        refused = true;
        return std::nullopt;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Both kinds of slash split the name, so "a\..\b" is refused just like "a/../b", while
    // "a//./b" becomes "a/b". Any ".." is refused, even one that would stay inside the folder.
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

// libarchive, loaded when a game's archive is first unpacked: linked, it
// would bring its compressors, ACLs and XML reader into every start.
struct ArchiveLibrary {
    decltype(&archive_read_new) read_new;
    decltype(&archive_read_free) read_free;
    decltype(&archive_read_support_filter_all) support_filter_all;
    decltype(&archive_read_support_format_zip) support_format_zip;
    decltype(&archive_read_support_format_tar) support_format_tar;
    decltype(&archive_read_support_format_gnutar) support_format_gnutar;
    decltype(&archive_read_open_filename) open_filename;
    decltype(&archive_read_next_header) next_header;
    decltype(&archive_read_data) read_data;
    decltype(&archive_error_string) error_string;
    decltype(&archive_entry_pathname_utf8) entry_pathname_utf8;
    decltype(&archive_entry_pathname) entry_pathname;
    decltype(&archive_entry_filetype) entry_filetype;
    decltype(&archive_entry_hardlink) entry_hardlink;
};

const ArchiveLibrary* Archives() {
    // Tried once per run, and the outcome is kept, also a failure. The table is handed out only
    // when all its symbols were found, so callers need to test only the pointer to the table and
    // not its entries.
    static const ArchiveLibrary* loaded = []() -> const ArchiveLibrary* {
        static ArchiveLibrary l;
        void* h = OpenSharedLibrary(KL_ARCHIVE_LIBRARY);
        const bool ok = h && FindSymbol(h, "archive_read_new", l.read_new) &&
                        FindSymbol(h, "archive_read_free", l.read_free) &&
                        FindSymbol(h, "archive_read_support_filter_all", l.support_filter_all) &&
                        FindSymbol(h, "archive_read_support_format_zip", l.support_format_zip) &&
                        FindSymbol(h, "archive_read_support_format_tar", l.support_format_tar) &&
                        FindSymbol(h, "archive_read_support_format_gnutar", l.support_format_gnutar) &&
                        FindSymbol(h, "archive_read_open_filename", l.open_filename) &&
                        FindSymbol(h, "archive_read_next_header", l.next_header) &&
                        FindSymbol(h, "archive_read_data", l.read_data) &&
                        FindSymbol(h, "archive_error_string", l.error_string) &&
                        FindSymbol(h, "archive_entry_pathname_utf8", l.entry_pathname_utf8) &&
                        FindSymbol(h, "archive_entry_pathname", l.entry_pathname) &&
                        FindSymbol(h, "archive_entry_filetype", l.entry_filetype) &&
                        FindSymbol(h, "archive_entry_hardlink", l.entry_hardlink);
        if (ok) return &l;
        if (h) CloseSharedLibrary(h);
        return nullptr;
    }();
    return loaded;
}

// libarchive's account of its last failure ("" when it gives none).
std::string Why(const ArchiveLibrary& lib, archive* a) {
    const char* text = lib.error_string(a);
    return text ? text : "";
}

struct ArchiveCloser {
    // unique_ptr calls this only for a non-null archive, and one can exist only after Archives()
    // gave a table, so the table needs no test here.
    void operator()(archive* a) const { Archives()->read_free(a); }
};

// Unpacks into the empty folder dest; an error text when it cannot.
std::string Unpack(const fs::path& archivePath, const fs::path& dest) {
    // On an error, what was written so far stays in dest; the caller removes the folder.
    const ArchiveLibrary* lib = Archives();
    if (!lib) return "libarchive (" KL_ARCHIVE_LIBRARY ") cannot be loaded: install libarchive13 to play packed games";
    std::unique_ptr<archive, ArchiveCloser> a(lib->read_new());
    lib->support_filter_all(a.get());
    lib->support_format_zip(a.get());
    lib->support_format_tar(a.get());
    lib->support_format_gnutar(a.get());
    if (lib->open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        return std::string("it cannot be read as a .zip or .tar archive (") + Why(*lib, a.get()) + ")";
    uint64_t total = 0;
    int entries = 0;
    std::vector<char> buf(1 << 16);
    for (;;) {
        archive_entry* e = nullptr;
        const int r = lib->next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        // After a warning the entry can still be used; any other result counts as damage.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return std::string("it is damaged (") + Why(*lib, a.get()) + ")";
        // Counted before the name and type are looked at, so folders, links and skipped entries
        // count too.
        if (++entries > kMaxUnpackedEntries) return "it holds more than " + std::to_string(kMaxUnpackedEntries) + " files";
        const char* utf8 = lib->entry_pathname_utf8(e);
        // The UTF-8 name is preferred, then the name as stored. With neither, the empty string
        // makes SafeName refuse the entry, and the archive with it.
        const std::string raw = utf8 ? utf8 : (lib->entry_pathname(e) ? lib->entry_pathname(e) : "");
        bool refused = false;
        auto name = SafeName(raw, refused);
        if (refused) return "it names a file outside its own folder (" + raw + ")";
        if (!name) continue;
        const auto type = lib->entry_filetype(e);
        std::error_code ec;
        const fs::path target = dest / *name;
        if (type == AE_IFDIR) {
            fs::create_directories(target, ec);
            if (ec) return "a folder cannot be made in " + dest.string() + " (" + ec.message() + ")";
            continue;
        }
        // Links (symbolic or hard), devices and pipes are not made: a game
        // needs none, and a link could lead out of the folder.
        if (type != AE_IFREG || lib->entry_hardlink(e)) continue;
        // An archive need not list a folder before the files in it, so the parents are made here;
        // those already there are no error.
        fs::create_directories(target.parent_path(), ec);
        // A folder of the same name, or a file made through a folder that is
        // a file: both are the archive's own conflicts, not ours to settle.
        if (ec || fs::exists(fs::symlink_status(target))) return "it holds " + raw + " twice or as both file and folder";
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return "a file cannot be written in " + dest.string();
        for (;;) {
            const la_ssize_t n = lib->read_data(a.get(), buf.data(), buf.size());
            if (n == 0) break;
            if (n < 0) return std::string("it is damaged (") + Why(*lib, a.get()) + ")";
            // Adds up the bytes really unpacked, over all entries and before they are written, so
            // the limit holds whatever sizes the headers state.
            total += uint64_t(n);
            if (total > kMaxUnpackedBytes)
                return "it unpacks to more than " + std::to_string(kMaxUnpackedBytes >> 30) + " GiB";
            out.write(buf.data(), n);
            if (!out) return "a file cannot be written in " + dest.string() + " (is the disk full?)";
        }
        out.close();
        // The file gets rw-r--r-- whatever mode the archive records, so no execute bit is carried
        // over.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read, ec);
    }
    return {};
}

}  // namespace

// Judged by the name alone, in upper or lower case; the file is not opened and need not exist.
bool IsGameArchive(const std::string& path) {
    for (const char* ext : {".zip", ".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tbz2", ".tar.xz", ".txz"})
        if (EndsWith(path, ext)) return true;
    return false;
}

std::string PlayerCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over, as it would make the cache depend on the working
    // directory. With HOME unset or empty too, the folder is /tmp/.cache/kestrelite.
    if (xdg && *xdg == '/') return std::string(xdg) + "/kestrelite";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/kestrelite";
}

std::string FindGameIn(const std::string& folder) {
    StdFileSystem files;
    if (!FindDataFile(files, folder).empty()) return folder;
    // One level down, then two: a bundle first, then a folder holding a game.
    std::vector<fs::path> level{folder};
    // The first round looks at the direct subfolders, the second at those below them. A whole
    // level is searched before one is picked, so a game nearer the top wins over a deeper one.
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<fs::path> next;
        std::vector<std::string> found;
        for (const fs::path& dir : level) {
            std::error_code ec;
            // A folder that cannot be opened gives an empty iteration through ec, and the search
            // goes on with the others.
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                // is_directory follows links, so links are tested for separately; passing them
                // over keeps the search inside the unpacked tree.
                if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
                const std::string name = entry.path().filename().string();
                if (name == "__MACOSX" || name.starts_with(".")) continue;
                if (!FindDataFile(files, entry.path().string()).empty()) found.push_back(entry.path().string());
                else next.push_back(entry.path());
            }
        }
        // Bundles come first and the rest goes by path, so the choice does not hang on the order
        // the file system lists: of "a", "b.app" and "c", "b.app" is taken.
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
    // "demo.zip" gives "demo-" and 16 hex digits. The same archive finds its folder again, while
    // one changed in size or time gets another.
    const fs::path dest = games / (Stem(archive) + "-" + Fingerprint(archive));
    if (!fs::is_directory(dest, ec)) {
        fs::create_directories(games, ec);
        if (ec) return {{}, "the cache folder " + games.string() + " cannot be made (" + ec.message() + ")"};
        // Unpacked beside its final name, then renamed: a folder of that
        // name is always whole, and two players unpacking at once both win.
        const fs::path part = games / (dest.filename().string() + ".part-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left a folder of this name, and Unpack
        // needs an empty one.
        fs::remove_all(part, ec);
        fs::create_directories(part, ec);
        std::string error = ec ? "the folder " + part.string() + " cannot be made" : Unpack(archive, part);
        if (!error.empty()) {
            fs::remove_all(part, ec);
            return {{}, error};
        }
        // If another player was first, dest already exists with files in it and the rename fails;
        // this copy is then removed and the other's is used below.
        fs::rename(part, dest, ec);
        if (ec) fs::remove_all(part, ec);
    }
    // Searched for on each call, also when the folder was there already, as the place of the game
    // inside it is not stored.
    std::string game = FindGameIn(dest.string());
    if (game.empty()) return {{}, "it holds no Kestrelite game (no kestrelite.dat, no .app bundle)"};
    return {game, {}};
}

std::string ResolveGameArgument(const std::string& game, std::string& error) {
    error.clear();
    std::error_code ec;
    // A folder named like an archive is taken as a folder. What goes back unchanged here leaves
    // error empty, even when nothing exists at that path.
    if (game.empty() || !IsGameArchive(game) || fs::is_directory(game, ec)) return game;
    UnpackedGame u = UnpackGameArchive(game, PlayerCacheFolder());
    // For an archive, an empty result and a filled error go together, so the caller can test
    // either.
    if (u.game.empty()) error = "cannot open the archive " + game + ": " + u.error;
    return u.game;
}

}  // namespace kl
