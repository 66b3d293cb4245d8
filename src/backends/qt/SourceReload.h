// --watch: a game played from its source folder, played again from the
// folder as it is now. The new version is packed and checked first (the
// packer's notes on game.json and the script checker's findings (script/ScriptCheck.h));
// an edit that does not pack or load, or that brings findings the version
// playing did not have, is not played: its findings are told and the game
// goes on as it was. Played, the new version starts where the old one was:
// its opening script runs once, the variables and arrays whose names its
// scripts still use get their values back, and the card that was showing
// opens again (its open script runs).
#pragma once

#include <set>
#include <string>
#include <vector>

namespace kl {

struct Game;

class SourceReload {
public:
    SourceReload(Game& game, std::string sourceDir);
    // The findings of the version playing now, which a later edit may keep.
    void start();

    struct Outcome {
        bool played = false;
        int card = 0;                       // the card shown after
        size_t kept = 0;                    // the variables and arrays given back
        std::vector<std::string> findings;  // why it was not played
    };
    // Must be called between runs of the scripts.
    Outcome reload();

private:
    Game& game_;
    std::string dir_;
    std::set<std::string> known_;  // the findings of the version playing
};

}  // namespace kl
