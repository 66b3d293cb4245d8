// The memory budget: any text run as a card script on the headless platform
// with the budget lowered to 16 MiB. Every 64 lines what the game holds is
// counted; past twice the budget (the strings' spare capacity) and the
// growth let through uncounted, the budget has a hole, and the target stops.
// A run ends after 10,000 lines, as if the player had quit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ScriptRun.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "script/Limits.h"

namespace {

constexpr size_t kBudget = size_t(16) << 20;

class Counting : public kl::HeadlessPlatform {
public:
    void backgroundTask() override {
        if (!game || !game->window) return;
        if (++steps > 10000) game->Running = false;
        if (steps % 64 == 0 && game->window->engine.HeldBytes() > 2 * kBudget + 2 * kl::kBudgetCheckFrom)
            __builtin_trap();
    }
    kl::Game* game = nullptr;
    int64_t steps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kl::fuzz::RunScript<Counting>(data, size, kBudget);
}
