// The stack that nested runs take: a numeric function and a method that
// call themselves without end run until the nesting bound stops them; the
// deepest stack address seen after a line gives the bytes per level.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "presentation/Game.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/GameWindow.h"
#include "script/Method.h"
#include "script/Nesting.h"

namespace {

class Probe : public kl::HeadlessPlatform {
public:
    void backgroundTask() override {
        char here;
        auto a = reinterpret_cast<uintptr_t>(&here);
        if (a < lowest) lowest = a;
    }
    uintptr_t lowest = UINTPTR_MAX;
};

void Measure(const char* what, int returnType, const char* body, const std::string& call) {
    using namespace kl;
    Probe platform;
    Game game(platform);
    game.window = std::make_unique<GameWindow>(game);
    game.Running = true;
    auto m = std::make_shared<KLMethod>();
    m->Name = "F";
    m->ReturnType = returnType;
    m->Parameters = "X";
    m->Script = body;
    game.Methods.push_back(m);
    char top;
    auto base = reinterpret_cast<uintptr_t>(&top);
    game.window->ExecuteScript(call, "Bench");
    double total = double(base - platform.lowest);
    std::printf("nesting_stack %s: %d levels, %.0f bytes per level, %.0f KiB of the 8192 KiB main stack\n", what,
                kMaxNesting, total / kMaxNesting, total / 1024);
}

}  // namespace

int main() {
    Measure("function", 1, "LETN X\x1eX + 1\rLETN Y\x1e" "F(X)", "LETN A\x1e" "F(1)");
    Measure("method", 0, "LETN X\x1eX + 1\rIFL X > 0\x1d" "F X", "F 1");
    return 0;
}
