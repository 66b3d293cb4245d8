// A script run on the headless platform: any text is run as a card script
// (line ends "\n" become Chr(13)). A run ends after 10,000 lines, as if the
// player had quit: a script may loop for as long as it likes, and the target
// looks for faults, not for loops. The nesting bound keeps each line short
// and the memory budget is lowered so that runs stay small.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace {

// The yield made after every script line counts the lines.
class StepBudget : public kl::HeadlessPlatform {
public:
    void backgroundTask() override {
        if (game && ++steps > 10000) game->Running = false;
    }
    kl::Game* game = nullptr;
    int64_t steps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    for (char& c : script)
        if (c == '\n') c = '\r';
    StepBudget platform;
    kl::Game game(platform);
    platform.game = &game;
    game.settings.numcards = 1;
    game.window = std::make_unique<kl::GameWindow>(game);
    game.window->engine.memoryBudget = size_t(64) << 20;
    game.Running = true;
    game.window->ExecuteScript(script, "Fuzz");
    game.window.reset();
    return 0;
}
