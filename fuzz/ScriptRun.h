// What the script targets share: any text run as a card script of a game
// on platform (line ends "\n" become Chr(13)), under a lowered memory budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl::fuzz {

template <typename P>
int RunScript(const uint8_t* data, size_t size, size_t budget) {
    if (size > 4096) return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    for (char& c : script)
        if (c == '\n') c = '\r';
    P platform;
    Game game(platform);
    platform.game = &game;
    game.settings.numcards = 1;
    game.window = std::make_unique<GameWindow>(game);
    game.window->engine.memoryBudget = budget;
    game.Running = true;
    game.window->ExecuteScript(script, "Fuzz");
    game.window.reset();
    return 0;
}

}  // namespace kl::fuzz
