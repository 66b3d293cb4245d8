// Start-up: finding and loading the game data file, then starting the game.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kl {

struct Game;
class FileSystem;
class Window;
struct DataFile;
struct DataFileView;

namespace App {

// The path of kestrelite.dat for a GAME argument: the file itself, a folder
// holding one, or a .app bundle (its Contents/Resources). With no argument:
// the folder Resources two levels above the executable. Empty when none found.
std::string FindDataFile(const FileSystem& fs, const std::string& gameArg);

// The loader: movie framework check, data file, game model, then
// Tools::RunGame. On a fatal condition it shows the alert and quits.
void Open(Game& game, const std::string& gameArg);
// A game source folder packed in memory as a data file's bytes; nothing
// when it cannot be packed, and the fault in *error when given, else on
// standard error.
std::shared_ptr<const std::string_view> PackedSource(const std::string& sourceDir, std::string* error = nullptr);
// Builds the game model from the records of the file, in the loader's order,
// without running anything. Throws DataError for a damaged card.
void LoadModel(Game& game, const DataFile& f);
// The same from views into file, which the cards keep for their pictures.
void LoadModel(Game& game, const DataFileView& f, const std::shared_ptr<const void>& file);

}  // namespace App

namespace Tools {
void RunGame(Game& game);
// Centres w on the main screen.
void center(Game& game, Window& w);
}  // namespace Tools

}  // namespace kl
