#include "presentation/Game.h"

#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "script/Method.h"

namespace kl {

Game::Game(Platform& p) : platform(p) {}
Game::~Game() = default;

const std::string& Game::GlobalScript(int slot) const {
    static const std::string kEmpty;
    return slot >= 0 && size_t(slot) < GlobalScripts.size() ? GlobalScripts[size_t(slot)] : kEmpty;
}

}  // namespace kl
