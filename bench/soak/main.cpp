// bench/soak: the demo game headless for 100,000 ticks of virtual time
// (its timers fire as they come) with 10,000 card changes spread over them,
// one every ten ticks (the demo ends when its candle burns down; it is then
// played again from its start). Resident memory is read at the start (the game open,
// its start card shown) and at the end; the growth should stay within the
// bounds of the player's caches. Not a test: it prints the figures.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/App.h"
#include "events/RuntimeMenu.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

#ifndef KL_DEMO_APP
#define KL_DEMO_APP "examples/Demo.app"
#endif

namespace {

// Resident set size of this process in KiB (VmRSS of /proc/self/status).
long ResidentKiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

// One play of the demo from its start until it ends or the budget is spent;
// onStarted is called once the game is open.
template <typename F>
void Play(const std::string& demo, int& changes, long& ticks, F&& onStarted) {
    using namespace kl;
    HeadlessPlatform platform;
    Game game(platform);
    platform.post([&] {
        RuntimeMenu::Build(game);
        App::Open(game, demo);
        if (game.window) game.window->SetUpMenus();
    });
    platform.drainPosted();
    platform.advanceTicks(2);  // the start-up timer: the opening scripts
    platform.drainPosted();
    if (!game.window || !game.Running) return;
    onStarted();
    const int cards = int(game.window->Cards.size());
    while (changes < 10000 && game.Running && !platform.quitRequested()) {
        game.window->ChangeCard(changes % cards + 1);
        ++changes;
        platform.advanceTicks(10);
        platform.drainPosted();
        ticks += 10;
    }
}

int main(int argc, char** argv) {
    const std::string demo = argc > 1 ? argv[1] : KL_DEMO_APP;
    int changes = 0, plays = 0;
    long ticks = 0, start = -1;
    // The demo ends when its candle burns down: it is played again from its
    // start (a new game on a new platform) until the budget is spent.
    while (changes < 10000 && plays < 20000) {
        const int before = changes;
        Play(demo, changes, ticks, [&] {
            if (start < 0) start = ResidentKiB();
        });
        ++plays;
        if (start < 0 || changes == before) {
            std::printf("soak: the demo did not start (%s)\n", demo.c_str());
            return 1;
        }
    }
    const long end = ResidentKiB();
    std::printf("soak: %ld ticks, %d card changes in %d plays of the demo\n", ticks, changes, plays);
    std::printf("resident memory: start %.1f MiB, end %.1f MiB, growth %.1f MiB (%+.1f %%)\n", start / 1024.0,
                end / 1024.0, (end - start) / 1024.0, 100.0 * double(end - start) / double(start));
    return 0;
}
