#include "files/FileAccess.h"

#include "base/Paths.h"
#include "formats/text/Visible.h"
#include "platform/FileSystem.h"

namespace kl {

namespace {
const char* const kPreferencesName = "kestrelite";

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// folder, absolute and normalised; "" when it cannot be.
std::string Normal(const std::string& folder) {
    if (folder.empty()) return {};
    return NormalPath("/", folder).value_or(std::string());
}

// The path below folder, relative ("" for the folder itself).
std::string Below(const std::string& path, const std::string& folder) {
    if (path.size() <= folder.size()) return {};
    return path.substr(folder == "/" ? 1 : folder.size() + 1);
}
}  // namespace

// The places as they are now (the folders are set as the game opens).
struct FileAccess::Folders {
    std::string app, bundle, data, preferences, temp, systemTemp;
};

FileAccess::FileAccess(FileSystem& fs, const std::string& applicationFolder, const std::string& dataFolder,
                       const std::string& gameName)
    : note([](const std::string& text) { WriteNote(text); }),
      fs_(fs),
      applicationFolder_(applicationFolder),
      dataFolder_(dataFolder),
      gameName_(gameName) {}

FileAccess::Folders FileAccess::Current() {
    // Worked out by the text alone: nothing is made until a file is.
    Folders f;
    const std::string& app = applicationFolder_.empty() && !dataFolder_.empty() ? ApplicationFolder(dataFolder_)
                                                                                 : applicationFolder_;
    f.app = Normal(fs_.canonicalPath(app));
    f.bundle = Normal(fs_.canonicalPath(BundleFolder(dataFolder_)));
    f.data = Normal(GameDataFolderPath());
    const std::string config = fs_.configFolder();
    f.preferences = config.empty() ? std::string() : Normal(ChildPath(config, kPreferencesName));
    f.systemTemp = Normal(fs_.systemTempFolder());
    return f;
}

std::string FileAccess::GameDataFolderPath() const {
    const std::string home = fs_.dataHome();
    if (home.empty()) return {};
    const std::string games = ChildPath(ChildPath(home, "kestrelite"), "games");
    return ChildPath(games, GameFolderName(gameName_, dataFolder_));
}

std::string FileAccess::GameDataFolder() {
    const std::string folder = GameDataFolderPath();
    if (folder.empty()) return {};
    fs_.createFolders(folder);
    return WithSlash(folder);
}

ShippedFiles& FileAccess::Shipped(const std::string& app) {
    if (!shipped_ || shipped_->folder() != app) {
        const std::string data = Normal(GameDataFolder());
        shipped_ = std::make_unique<ShippedFiles>(fs_, data.empty() ? std::string() : app, data + ".shipped",
                                                  ParentFolder(data));
    }
    return *shipped_;
}

std::optional<GameFile> FileAccess::Resolve(const std::string& text, const std::string& base, Use use) {
    std::optional<std::string> item = ItemPath(base, text);
    if (!item) return std::nullopt;
    if (allowAnyFile) return GameFile{*item, "", true};
    std::optional<std::string> path = NormalPath("/", *item);
    if (!path || (*path)[0] != '/') return Refuse(*item, "a game reaches only its own files");
    const std::string& p = *path;
    if (chosen_.count(p)) return GameFile{p, ParentFolder(p), true};
    const Folders f = Current();
    if (!f.bundle.empty() && IsWithin(p, f.bundle)) {
        if (use == Use::Read) return GameFile{p, f.bundle, false};
        return Refuse(*item, "a game's own application is never written");
    }
    for (const std::string& place : {f.data, f.preferences})
        if (!place.empty() && IsWithin(p, place)) {
            fs_.createFolders(place);
            return GameFile{p, place, true};
        }
    // Beside the application: the game's data folder, or a shipped file.
    if (!f.app.empty() && !f.data.empty() && IsWithin(p, f.app)) {
        const std::string rel = Below(p, f.app);
        const std::string own = rel.empty() ? f.data : ChildPath(f.data, rel);
        if (!rel.empty() && !fs_.exists(own, f.data)) {
            ShippedFiles& shipped = Shipped(f.app);
            if (use == Use::Read && shipped.Has(rel)) return GameFile{p, f.app, false};
            // A file made in a shipped folder: the folder is the game's own too.
            if (use == Use::Write && shipped.HasFolder(ParentFolder(rel)))
                fs_.createFolders(ParentFolder(own), f.data);
        }
        if (use == Use::Write) fs_.createFolders(f.data);
        return GameFile{own, f.data, true};
    }
    // The system's temporary folder is the run's own.
    if (!f.systemTemp.empty() && IsWithin(p, f.systemTemp)) {
        const std::string temp = Normal(fs_.tempFolder());
        if (!temp.empty() && IsWithin(p, temp)) return GameFile{p, temp, true};
        const std::string rel = Below(p, f.systemTemp);
        if (!temp.empty()) return GameFile{rel.empty() ? temp : ChildPath(temp, rel), temp, true};
    }
    return Refuse(*item,
                  "a game reaches only its own files, the preferences folder, its temporary folder and the files "
                  "chosen in its dialogs");
}

std::optional<std::string> FileAccess::ResolveInGame(const std::string& text, const std::string& base,
                                                     bool chosenToo) {
    std::optional<std::string> item = ItemPath(base, text);
    if (!item || allowAnyFile) return item;
    std::optional<GameFile> file;
    {
        // Resolving must not itself note a refusal: this one has its own words.
        auto keep = std::move(note);
        note = nullptr;
        file = Resolve(text, base, Use::Read);
        note = std::move(keep);
    }
    const Folders f = Current();
    // The player opens these by path, so links are resolved here first.
    auto inside = [&](const std::string& folder) {
        std::string c = fs_.canonicalPath(file->path), root = fs_.canonicalPath(folder);
        return !c.empty() && !root.empty() && IsWithin(c, root);
    };
    if (file) {
        const bool chosen = chosen_.count(file->path) > 0;
        if (chosen ? chosenToo : (file->within == f.bundle || file->within == f.data || file->within == f.app) &&
                                     inside(file->within))
            return file->path;
    }
    Refuse(*item, "a game plays only sounds and movies from its own folder");
    return std::nullopt;
}

std::optional<GameFile> FileAccess::Refuse(const std::string& item, const char* why) {
    // The first paths are named once each; past them a game probing for
    // files would fill standard error (and the set) without end, so the
    // rest are only counted, and the count is told as it reaches 1, 10, 100...
    if (noted_.size() < kNamedRefusals || noted_.count(item)) {
        if (noted_.insert(item).second && note)
            note("refused access to " + item + ": " + why + " (--allow-any-file lifts this)");
    } else if (++unnamedRefusals_ == nextCountNote_) {
        nextCountNote_ *= 10;
        if (note)
            note("refused access to " + std::to_string(kNamedRefusals) + " paths and " +
                 std::to_string(unnamedRefusals_) + " more (not named one by one)");
    }
    return std::nullopt;
}

bool FileAccess::Exists(const GameFile& f) const { return fs_.exists(f.path, f.within); }

std::optional<uint64_t> FileAccess::Size(const GameFile& f) const {
    // A folder has no data of its own: its length is 0.
    if (!fs_.exists(f.path, f.within)) return std::nullopt;
    return fs_.fileSize(f.path, f.within).value_or(0);
}

std::unique_ptr<OutputFile> FileAccess::Create(const GameFile& f) {
    if (!f.writable) return nullptr;
    return fs_.createFile(f.path, f.within);
}

std::unique_ptr<InputFile> FileAccess::Open(const GameFile& f) { return fs_.openFile(f.path, f.within); }

bool FileAccess::Delete(const GameFile& f) {
    const Folders folders = Current();
    // The shipped file of that name goes out of sight with the game's own copy.
    auto forget = [&](const std::string& folder) {
        if (!folders.app.empty() && !folders.data.empty() && !f.within.empty() && f.within == folder)
            Shipped(folders.app).Forget(Below(f.path, folder));
    };
    if (f.writable) {
        if (!fs_.remove(f.path, f.within)) return false;
        forget(folders.data);
        return true;
    }
    if (f.within.empty() || f.within != folders.app) return false;
    forget(folders.app);
    return true;
}

std::string FileAccess::AllowChosen(const std::string& path) {
    if (path.empty()) return path;
    std::string canonical = fs_.canonicalPath(path);
    if (canonical.empty()) return path;
    chosen_.insert(canonical);
    return canonical;
}

std::string FileAccess::PreferencesFolder() {
    std::string config = fs_.configFolder();
    if (config.empty()) return {};
    std::string folder = ChildPath(config, kPreferencesName);
    fs_.createFolders(folder);
    return WithSlash(folder);
}

FileAccess::Places FileAccess::AllPlaces() {
    Places places;
    if (allowAnyFile) {
        places.readWrite.push_back("/");
        return places;
    }
    const Folders f = Current();
    if (!f.bundle.empty()) places.readOnly.push_back(f.bundle);
    // The data file's own folder (a game that is no bundle) and the shipped files.
    if (f.bundle.empty() && !dataFolder_.empty()) places.readOnly.push_back(Normal(fs_.canonicalPath(dataFolder_)));
    if (!f.app.empty() && !f.data.empty()) {
        ShippedFiles& shipped = Shipped(f.app);
        for (const std::string& rel : shipped.files()) places.readOnly.push_back(ChildPath(f.app, rel));
    }
    for (const std::string& p : {Normal(GameDataFolder()), Normal(PreferencesFolder()), Normal(fs_.tempFolder())})
        if (!p.empty()) places.readWrite.push_back(p);
    for (const std::string& c : chosen_) places.readWrite.push_back(c);
    return places;
}

// The operating system's own files live in /usr on Linux, as they live in
// /System on Mac OS X. A game may not write there (nor read, unless allowed
// any file): the folder only gives games that ask for it an answer.
std::string FileAccess::SystemFolder() { return "/usr/"; }

std::string ApplicationFolder(const std::string& dataFolder) {
    std::string bundle = BundleFolder(dataFolder);
    return bundle.empty() ? dataFolder : ParentFolder(bundle);
}

std::string BundleFolder(const std::string& dataFolder) {
    std::string contents = ParentFolder(dataFolder);
    if (FileName(dataFolder) == "Resources" && FileName(contents) == "Contents") return ParentFolder(contents);
    return {};
}

std::string GameFolderName(const std::string& gameName, const std::string& dataFolder) {
    auto safe = [](const std::string& name) {
        std::string s;
        for (unsigned char c : name) {
            if (s.size() >= 64) break;
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == ' ' || c == '-' || c == '_' || c == '.';
            s += ok ? char(c) : '_';
        }
        while (!s.empty() && (s[0] == '.' || s[0] == ' ')) s.erase(0, 1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::string name = safe(gameName);
    if (name.empty()) {
        std::string bundle = FileName(BundleFolder(dataFolder));
        if (bundle.size() > 4) name = safe(bundle.substr(0, bundle.size() - 4));
    }
    return name.empty() ? std::string("game") : name;
}

}  // namespace kl
