// A script run on the headless platform: any text is run as a card script
// (line ends "\n" become Chr(13)); the nesting bound and the memory budget
// keep each run short, and the budget is lowered so that runs stay small.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    for (char& c : script)
        if (c == '\n') c = '\r';
    kl::HeadlessPlatform platform;
    kl::Game game(platform);
    game.settings.numcards = 1;
    game.window = std::make_unique<kl::GameWindow>(game);
    game.window->engine.memoryBudget = size_t(64) << 20;
    game.Running = true;
    game.window->ExecuteScript(script, "Fuzz");
    game.window.reset();
    return 0;
}
