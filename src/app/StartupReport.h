// What the player says on standard error when a game cannot be started: the
// alerts stay as they are, these lines tell a player where it looked and why.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kl {

class FileSystem;

namespace StartupReport {

// The path the player looked at for a GAME argument: the argument itself, or,
// with none, the folder Resources two levels above the executable.
std::string LookedAt(const FileSystem& fs, const std::string& gameArg);

// True when bytes begin with a whole settings record: a length that the file
// holds, long enough for the fields every game's settings have.
bool HasSettingsRecord(std::string_view bytes);

// No data file was found at LookedAt(fs, gameArg); with no argument the usage
// line follows.
void NotFound(std::ostream& err, const FileSystem& fs, const std::string& gameArg);
void CannotRead(std::ostream& err, const std::string& path);
// "PATH is not a Kestrelite game (...)": the words of both the alert and the note.
std::string NotAGameText(const std::string& path);
void NotAGame(std::ostream& err, const std::string& path);

}  // namespace StartupReport
}  // namespace kl
