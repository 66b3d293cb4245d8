// A script run on the headless platform: any text is run as a card script
// (line ends "\n" become Chr(13)). A run ends after 10,000 lines, as if the
// player had quit: a script may loop for as long as it likes, and the target
// looks for faults, not for loops. The nesting bound keeps each line short
// and the memory budget is lowered so that runs stay small.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ScriptRun.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"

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
    return kl::fuzz::RunScript<StepBudget>(data, size, size_t(64) << 20);
}
