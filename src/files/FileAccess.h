// Where a game's files may be: the path rule that turns a script's path text
// into a file (SpecialGetFolderItem), and the limit on what it may reach.
//
// A game's scripts reach:
// - its own bundle (Game.app), read only: nothing there is written or deleted;
// - its own data folder, $XDG_DATA_HOME/kestrelite/games/<name>/ (GameDataFolder):
//   every path beside the application (relative paths, and absolute ones
//   into the folder holding the application) lands there, so what a game
//   writes beside itself is kept per game and nothing else of the folder
//   it lies in is reached;
// - the files shipped beside the application, read only, when the game's
//   data folder has no file of that name (ShippedFiles says which they are);
// - the player's preferences folder, shared by all games;
// - the run's private temporary folder, where the system's temporary folder
//   (/tmp) seems to be;
// - the files the player chose in an open or save dialog during the run.
// Every open is done below the place's folder by handle (FileSystem's
// within), so no link, ".." or rename leads out. Any other path names no
// file, and the player says so on standard error. allowAnyFile (the
// command-line option --allow-any-file) lifts the limit.
//
// Files that the game's data names to be played (separate sounds, movies)
// are held closer still: they must lie in the game's own places (the bundle,
// the game's data folder, the files shipped beside it), so that "../" or an
// absolute path in a sound record cannot read a file elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/ShippedFiles.h"

namespace kl {

class FileSystem;
class InputFile;
class OutputFile;

// A file as the file commands reach it.
struct GameFile {
    std::string path;    // absolute: what the game and the notes name
    std::string within;  // the folder it is opened below; "" opens the path as it is
    bool writable = false;
};

class FileAccess {
public:
    // The folders and the name are read at every use (the window sets them when it opens).
    FileAccess(FileSystem& fs, const std::string& applicationFolder, const std::string& dataFolder,
               const std::string& gameName);

    bool allowAnyFile = false;
    // Where the note about a refused path goes (standard error by default).
    std::function<void(const std::string&)> note;

    enum class Use { Read, Write };
    // text as a file: an absolute path names the file itself, any other text
    // is taken relative to base. Nothing when the text cannot be a path or
    // names a place the game may not reach (or may only read, for Write).
    // The file need not exist.
    std::optional<GameFile> Resolve(const std::string& text, const std::string& base, Use use);
    // A path for the player to play (a sound or movie file): only inside the
    // game's own places (and, with chosenToo, the files chosen in its dialogs).
    std::optional<std::string> ResolveInGame(const std::string& text, const std::string& base, bool chosenToo = false);
    // A path the player chose in a dialog: reachable for the rest of the run.
    // Returns the path as the game sees it from now on.
    std::string AllowChosen(const std::string& path);

    bool Exists(const GameFile& f) const;
    std::optional<uint64_t> Size(const GameFile& f) const;
    std::unique_ptr<OutputFile> Create(const GameFile& f);
    std::unique_ptr<InputFile> Open(const GameFile& f);
    // Deletes the file; a shipped file is no longer seen by the game. False
    // when there is nothing the game may delete.
    bool Delete(const GameFile& f);

    // The player's preferences folder, made on first use; ends in "/".
    std::string PreferencesFolder();
    // The game's data folder, made on first use; ends in "/" ("" when the
    // user has no home folder).
    std::string GameDataFolder();
    // The folder that stands for the system folder; ends in "/".
    static std::string SystemFolder();

    // The folders a game may read, and those it may also write (for the
    // kernel's own limit, made once the game has started).
    struct Places {
        std::vector<std::string> readOnly, readWrite;
    };
    Places AllPlaces();

private:
    struct Folders;
    Folders Current();
    std::string GameDataFolderPath() const;
    std::optional<std::string> Beside(const std::string& path, const std::string& app) const;
    std::optional<GameFile> Refuse(const std::string& item, const char* why);
    ShippedFiles& Shipped(const std::string& app);
    FileSystem& fs_;
    const std::string& applicationFolder_;
    const std::string& dataFolder_;
    const std::string& gameName_;
    std::set<std::string> chosen_;
    std::set<std::string> noted_;  // the refused paths named so far
    static constexpr size_t kNamedRefusals = 100;
    uint64_t unnamedRefusals_ = 0, nextCountNote_ = 1;
    std::unique_ptr<ShippedFiles> shipped_;
};

// The folder that holds the game's application: the folder holding the .app
// bundle when the data file lies in its Contents/Resources, else the folder
// holding the data file.
std::string ApplicationFolder(const std::string& dataFolder);
// The .app bundle that holds the data folder, or "".
std::string BundleFolder(const std::string& dataFolder);
// The name of a game's data folder: its name made safe as a file name
// (letters, digits, space, '-', '_' and '.'; other bytes become '_'; at most
// 64 bytes; never hidden), else the bundle's name, else "game".
std::string GameFolderName(const std::string& gameName, const std::string& dataFolder);

}  // namespace kl
