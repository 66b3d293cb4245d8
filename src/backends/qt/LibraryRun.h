// The game library as the window player uses it: chosen from before a game
// is opened, told of each game played, and the game window taking dropped
// games.
#pragma once

#include <optional>
#include <string>

namespace kl {

class QtPlatform;
struct Game;

// Shows the library and returns the game chosen; nothing when the player
// closed it (the player then ends quietly, with status 0). Under automation
// a queued file answer is chosen, and any other answer closes it; the
// transcript notes it as a "library" record. state: the save state to play
// from when the player chose Continue, else "".
std::optional<std::string> ChooseFromLibrary(QtPlatform& platform, std::string* state = nullptr);

// Remembers the game at path (as the player was given it) with its name and
// a thumbnail of the card last shown. Nothing when no card was shown.
void RememberPlayedGame(QtPlatform& platform, const std::string& path, const Game& game);

// Games dropped on the game window open in a player of their own.
void OpenDroppedGames(QtPlatform& platform);

}  // namespace kl
