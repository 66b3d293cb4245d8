// The game source format: a folder with game.json, pictures as PNG, sounds
// as WAV or MOV, and scripts as text files in the readable notation
// (tools/format/ScriptText.h). docs/game-format.md describes it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/datafile/DataFile.h"

namespace kl::source {

// A fault in a game source; what() says where ("card 3, button 2: ...").
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PackedGame {
    DataFile file;
    // Sound files referenced by name: (their bytes, name beside the data file).
    std::vector<std::pair<std::string, std::string>> besideFiles;
};

PackedGame PackSource(const std::string& sourceDir);

// The bytes of the file rel of a source folder, read below the folder by
// handle (a link leading out is refused); throws SourceError.
std::string ReadSourceFile(const std::string& sourceDir, const std::string& rel);

// Whether path is a game source folder (it holds game.json).
bool IsGameSource(const std::string& path);

// The folder where a source's separate sound and movie files lie, as the
// player looks for them beside a data file: its beside/ folder when it has
// one, else the source folder itself.
std::string BesideFolder(const std::string& sourceDir);

// Writes the source of f into outDir (created when missing). dataFolder is the
// folder of the data file, where separate sound files are looked for.
// Whatever would not come back exactly in its readable form (an unusual
// picture, sound or record) is kept as its stored bytes, so that packing the
// source again gives the same data file byte for byte.
void UnpackToSource(const DataFile& f, const std::string& dataFolder, const std::string& outDir);

}  // namespace kl::source
