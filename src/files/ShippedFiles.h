// The files shipped beside a game's application, which its scripts may read
// (never write) when the game's data folder has no file of that name.
//
// They are what the folder holding the application held the first time the
// game ran, recorded then: regular files and folders below it (four levels
// at most, 2000 entries), leaving out hidden names, other applications
// (".app" folders, folders holding a kestrelite.dat) and links. A folder that
// is not the game's own holds nothing shipped: the root, the home folder and
// every folder above it, the user's standard folders (Desktop, Documents,
// Downloads ... as ~/.config/user-dirs.dirs names them) and the temporary
// folders. So a game kept in ~ or ~/Downloads sees nothing of it, and a game
// kept in a folder of its own reads its films, levels and old scores there.
//
// The record lies beside the game's data folder, out of the game's reach; it
// names the folder it was made for and is made again when the game has moved.
// A game that deletes a shipped file no longer sees it.
#pragma once

#include <set>
#include <string>

namespace kl {

class FileSystem;

class ShippedFiles {
public:
    // record: the record's path, in the folder within (both absolute).
    ShippedFiles(FileSystem& fs, std::string applicationFolder, std::string record, std::string within);

    // rel: a normalised path relative to the application folder.
    bool HasFile(const std::string& rel) const { return files_.count(rel) > 0; }
    bool HasFolder(const std::string& rel) const { return folders_.count(rel) > 0; }
    bool Has(const std::string& rel) const { return HasFile(rel) || HasFolder(rel); }
    void Forget(const std::string& rel);
    const std::string& folder() const { return app_; }
    const std::set<std::string>& files() const { return files_; }

    // False for the folders that are not a game's own (see above).
    static bool IsGamesOwnFolder(const FileSystem& fs, const std::string& folder);

private:
    bool Load();
    void Scan();
    void Save();
    FileSystem& fs_;
    std::string app_, record_, within_;
    std::set<std::string> files_, folders_;
};

}  // namespace kl
