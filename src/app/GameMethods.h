// Game-wide routines: settings, ending the game, reporting script errors.
#pragma once

#include <string>

namespace kl {

struct Game;

namespace GameMethods {

// Decodes the settings record into game.settings.
void ImportGlobals(Game& game, const std::string& settings, bool flag);
// Marks s as UTF-8 text; the bytes are neither changed nor checked.
inline const std::string& DealWithString(const std::string& s) { return s; }
int GetWidthOffset(const Game& game);
int GetHeightOffset(const Game& game);
// Ends the game: close scripts while running, stop the movie, quit.
void CloseUpGame(Game& game, bool flag = true);
// Services all playing movies once (media/).
void MoviesTask(Game& game);
// The text of a number for STR$: a whole number within the 32-bit range as
// Format "-#" gives it (its digits, "0" for zero), any other value as Str.
std::string GoodStr(double value);
// Reports a script error and ends the game.
void ShowError(Game& game, const std::string& location, const std::string& statement,
               const std::string& message);

}  // namespace GameMethods
}  // namespace kl
