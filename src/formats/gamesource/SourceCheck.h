// game.json read as the packer reads it, for what the packer passes over in
// silence: keys it does not know (a misspelt "gotoCard" is never read), a
// button or click area going to a card the game does not have, a sound
// named that the game does not hold, a card picture larger than the
// picture area (the player crops it).
#pragma once

#include <string>
#include <vector>

namespace kl::source {

struct SourceNote {
    std::string path;     // where in game.json, as jq writes it: cards[1].buttons[0].gotoCard
    std::string message;
};

// The notes on the game source in sourceDir; a game.json that cannot be
// read or parsed gives one note saying why.
std::vector<SourceNote> CheckSource(const std::string& sourceDir);

}  // namespace kl::source
