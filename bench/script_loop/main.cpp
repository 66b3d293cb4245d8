// The same counting loop (200,000 passes of arithmetic, an IFL and a string
// concatenation) run by our engine on the headless platform, by yabasic and
// by bwbasic (loop.yab, loop.bas beside this file), measured in one run.
// Prints our time divided by each of theirs (below 1: we are faster). Each
// figure is the best of five; the references are timed as whole processes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "presentation/Game.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/GameWindow.h"
#include "script/VariableStores.h"

#ifndef KL_BENCH_DIR
#define KL_BENCH_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One run of the loop by the engine; the loop's result in sum.
double Ours(int passes, double& sum) {
    using namespace kl;
    HeadlessPlatform platform;
    Game game(platform);
    game.window = std::make_unique<GameWindow>(game);
    game.Running = true;
    std::string script =
        "LETN S\x1e" "0\r"
        "LETS B$\x1e\"abc\"\r"
        "FOR I=1 to " + std::to_string(passes) + "\r"
        "LETN T\x1eI * 2 + 1\r"
        "LETN S\x1eS + T\r"
        "IFL S > 1000000\x1dLETN S\x1eS - 1000000\r"
        "LETS A$\x1e" "B$ + \"x\"\r"
        "NEXT";
    auto t0 = Clock::now();
    game.window->ExecuteScript(script, "Bench");
    auto t1 = Clock::now();
    double* s = game.window->engine.vars->numvars.Find("S");
    sum = s ? *s : -1;
    return Seconds(t0, t1);
}

// Wall time of a shell command; negative when it fails.
double Process(const std::string& command) {
    auto t0 = Clock::now();
    int rc = std::system((command + " >/dev/null 2>&1 </dev/null").c_str());
    auto t1 = Clock::now();
    return rc == 0 ? Seconds(t0, t1) : -1;
}

template <typename F>
double Best(F&& f) {
    double best = -1;
    for (int k = 0; k < 5; ++k) {
        double t = f();
        if (t >= 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

}  // namespace

int main() {
    const std::string dir = KL_BENCH_DIR;
    double sum = 0;
    double ours = Best([&] { return Ours(200000, sum); });
    double yab = Best([&] { return Process("yabasic " + dir + "/loop.yab"); });
    double bwb = Best([&] { return Process("bwbasic " + dir + "/loop.bas"); });
    std::printf("script_loop: ours %.3f s (result %.0f), yabasic %.3f s, bwbasic %.3f s\n", ours, sum, yab, bwb);
    if (yab > 0) std::printf("script_loop ours / yabasic: %.2f\n", ours / yab);
    else std::printf("script_loop ours / yabasic: yabasic missing (apt-get install yabasic)\n");
    if (bwb > 0) std::printf("script_loop ours / bwbasic: %.3f\n", ours / bwb);
    else std::printf("script_loop ours / bwbasic: bwbasic missing (apt-get install bwbasic)\n");
    return 0;
}
