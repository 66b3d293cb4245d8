// Where a game's files may be: the path rule that turns a script's path text
// into a file (SpecialGetFolderItem), and the limit on what it may reach.
//
// A game reaches only the folder that holds its application and what lies
// below it (and the folder of its data file, should that lie elsewhere
// through a link), the player's preferences folder, the system's temporary folder,
// and the files the player chose in an open or save dialog during the run.
// Symbolic links and ".." are resolved before the test, so neither leads
// out. Any other path names no file, and the player says so once on standard
// error. allowAnyFile (the command-line option --allow-any-file) lifts the limit.
//
// Files that the game's data names to be played (separate sounds, movies) are
// held closer still: they must lie in the game's own folders (the folder that
// holds its application, or the data file's folder), so that "../" or an
// absolute path in a sound record cannot read a file elsewhere.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace kl {

class FileSystem;

class FileAccess {
public:
    // The folders are read at every use (the window sets them when it opens).
    FileAccess(FileSystem& fs, const std::string& applicationFolder, const std::string& dataFolder);

    bool allowAnyFile = false;
    // Where the note about a refused path goes (standard error by default).
    std::function<void(const std::string&)> note;

    // text as a file: an absolute path names the file itself, any other text
    // is taken relative to base. Nothing when the text cannot be a path or
    // names a place the game may not reach. The file need not exist.
    std::optional<std::string> Resolve(const std::string& text, const std::string& base);
    // As Resolve, but only inside the game's own folders (and, with
    // chosenToo, the files chosen in its dialogs).
    std::optional<std::string> ResolveInGame(const std::string& text, const std::string& base, bool chosenToo = false);
    // A path the player chose in a dialog: reachable for the rest of the run.
    // Returns the path as the game sees it from now on.
    std::string AllowChosen(const std::string& path);

    // The player's preferences folder, made on first use; ends in "/".
    std::string PreferencesFolder();
    // The folder that stands for the system folder; ends in "/".
    static std::string SystemFolder();

private:
    bool Allowed(const std::string& canonical) const;
    bool InGame(const std::string& canonical) const;
    std::optional<std::string> Refuse(const std::string& item, const char* why);
    FileSystem& fs_;
    const std::string& applicationFolder_;
    const std::string& dataFolder_;
    std::set<std::string> chosen_;
    std::set<std::string> noted_;
};

// The folder that holds the game's application: the folder holding the .app
// bundle when the data file lies in its Contents/Resources, else the folder
// holding the data file.
std::string ApplicationFolder(const std::string& dataFolder);

}  // namespace kl
