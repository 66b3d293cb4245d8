// Ending the game: the close scripts, the movie, the quit; the report of a
// script error that ends it; and the fatal conditions outside scripts.
#pragma once

#include <string>

namespace kl {

struct Game;

namespace GameMethods {

// Ends the game: close scripts while running, stop the movie, quit.
void CloseUpGame(Game& game);
// Reports a script error and ends the game.
void ShowError(Game& game, const std::string& location, const std::string& statement,
               const std::string& message);
// The window size offsets of the game's WindowSize.
int GetWidthOffset(const Game& game);
int GetHeightOffset(const Game& game);

}  // namespace GameMethods

// A fatal condition (a damaged data file, no memory for a picture): a caution
// alert, with the explanation when there is one, then the player quits with
// status 1. The run flag drops at once, so no script line runs after the alert.
void FatalQuit(Game& game, const std::string& message, const std::string& explanation = "");

}  // namespace kl
