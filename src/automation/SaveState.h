// Save states: the whole of a running game as its scripts and its player see
// it, taken by the player between two runs of the scripts and put back the
// same way, whatever the game itself saves. A state is one JSON file:
//
//   {"format":"kestrelite-save-state","version":1,
//    "game":{"name":"The Locked Room","fingerprint":"<FNV-1a 64 of the data file, hex>"},
//    "saved":"2027-01-02T04:10:00Z","card":3,"state":{...}}
//
// The pictures and sounds are referred to by their numbers in the data file,
// so a state fits only the game it was taken of: another game, or another
// version of it, is refused with a message saying so. A state is read and
// checked whole before anything of the running game changes, so a damaged
// or foreign file is never half loaded.
#pragma once

#include <string>

#include "automation/Transcript.h"

namespace kl {

struct Game;

constexpr int kSaveStateVersion = 1;

// The fingerprint of the game's data file (its bytes as loaded).
std::string GameFingerprint(const Game& game);

// The state of the game now. The game must be between runs.
Json CaptureSaveState(Game& game);

// Puts a state back; on refusal the reason ("the state is of another game
// ...") and nothing of the game changed. Open files are closed and open
// sockets closed as if their peer had gone (their games get the socket
// error); notice says what the load could not bring back.
std::string RestoreSaveState(Game& game, const Json& state, std::string& notice);

// The same through a file. Saving writes a new file and puts it in place, so
// a failed save leaves the old state whole. "" when done, else the reason.
std::string SaveStateFile(Game& game, const std::string& path);
std::string LoadStateFile(Game& game, const std::string& path, std::string& notice);

}  // namespace kl
