// Reading a script without running it: what the engine would report, or pass
// over in silence, when it ran. The check takes each line as a run would
// (the engine's keyword table and methods, the block scans, the argument
// splitting and the expression forms); what only a run can know (variables,
// arrays made by DIM, the card current when a global script runs) is taken
// from what the caller says of the game.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kl::script {

class Engine;

struct Finding {
    std::string location;  // as the player names the script
    size_t line = 0;       // 1-based, in the script
    std::string text;      // the line as stored
    std::string message;
};

// What the check knows of the game around a script.
struct CheckContext {
    int cards = 0;                        // the card numbers 1..cards exist
    std::vector<std::string> sounds;      // the sound names
    std::vector<std::string> sprites;     // the sprite library's names
    int buttons = 8;                      // buttons of the card the script belongs to (8 when not a card's)
    std::set<std::string> arrays;         // every name a DIM of the game makes (folded)
    int returnType = -1;                  // a method's body: its return type (0 method, 1 number, 2 text)
    std::vector<std::string> methods;     // the game's method and function names, for "did you mean"
};

// The checks of one script; findings are appended to out.
void CheckScript(Engine& e, const std::string& script, const std::string& location, const CheckContext& game,
                 std::vector<Finding>& out);

// The folded array names that the DIM lines of script make.
void CollectArrays(Engine& e, const std::string& script, std::set<std::string>& names);

}  // namespace kl::script
