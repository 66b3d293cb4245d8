#include "files/FileAccess.h"


#include "platform/FileSystem.h"
#include "formats/text/Visible.h"

namespace kl {

namespace {
const char* const kPreferencesName = "kestrelite";

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

FileAccess::FileAccess(FileSystem& fs, const std::string& applicationFolder, const std::string& dataFolder)
    : note([](const std::string& text) { WriteNote(text); }),
      fs_(fs),
      applicationFolder_(applicationFolder),
      dataFolder_(dataFolder) {}

std::optional<std::string> FileAccess::Resolve(const std::string& text, const std::string& base) {
    std::optional<std::string> item = ItemPath(base, text);
    if (!item || allowAnyFile) return item;
    std::string canonical = fs_.canonicalPath(*item);
    if (!canonical.empty() && Allowed(canonical)) return canonical;
    return Refuse(*item,
                  "a game reaches only its own folder, the preferences folder, the temporary folder and the files "
                  "chosen in its dialogs");
}

std::optional<std::string> FileAccess::ResolveInGame(const std::string& text, const std::string& base,
                                                     bool chosenToo) {
    std::optional<std::string> item = ItemPath(base, text);
    if (!item || allowAnyFile) return item;
    std::string canonical = fs_.canonicalPath(*item);
    if (!canonical.empty() && (InGame(canonical) || (chosenToo && chosen_.count(canonical)))) return canonical;
    return Refuse(*item, "a game plays only sounds and movies from its own folder");
}

std::optional<std::string> FileAccess::Refuse(const std::string& item, const char* why) {
    if (noted_.insert(item).second && note)
        note("refused access to " + item + ": " + why + " (--allow-any-file lifts this)");
    return std::nullopt;
}

bool FileAccess::InGame(const std::string& canonical) const {
    for (const std::string& folder : {applicationFolder_, dataFolder_}) {
        if (folder.empty()) continue;
        std::string root = fs_.canonicalPath(folder);
        if (!root.empty() && IsWithin(canonical, root)) return true;
    }
    return false;
}

bool FileAccess::Allowed(const std::string& canonical) const {
    if (chosen_.count(canonical) || InGame(canonical)) return true;
    for (const std::string& folder : {ChildPath(fs_.configFolder(), kPreferencesName), fs_.tempFolder()}) {
        if (folder.empty()) continue;
        std::string root = fs_.canonicalPath(folder);
        if (!root.empty() && IsWithin(canonical, root)) return true;
    }
    return false;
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

// The operating system's own files live in /usr on Linux, as they live in
// /System on Mac OS X. A game may not write there (nor read, unless allowed
// any file): the folder only gives games that ask for it an answer.
std::string FileAccess::SystemFolder() { return "/usr/"; }

std::string ApplicationFolder(const std::string& dataFolder) {
    std::string contents = ParentFolder(dataFolder);
    if (FileName(dataFolder) == "Resources" && FileName(contents) == "Contents")
        return ParentFolder(ParentFolder(contents));
    return dataFolder;
}

}  // namespace kl
