// Every script of a loaded game with the location the player runs it at:
// the global scripts, each card's event scripts, buttons and click areas,
// the methods and functions, the game menu items, and the timer's block
// while one is set. What the debugger window lists and shows.
#pragma once

#include <string>
#include <vector>

namespace kl {

struct Game;

struct GameScript {
    std::string location;  // "Card 3, Button 2", "Global Open Game Event", "SCORE Method" ...
    std::string text;      // as stored (Chr(13) between lines)
    // The other location the same script runs at (a global slot that a menu
    // item and a click area's menu action both run).
    std::vector<std::string> also;
    int card = 0;  // the card the script belongs to (0: none, a global script's, a method's)
};

// In that order; empty scripts are left out.
std::vector<GameScript> GameScripts(const Game& game);

// The stored lines of a script (Chr(13) between them), line 1 first.
std::vector<std::string> ScriptLines(const std::string& text);

}  // namespace kl
