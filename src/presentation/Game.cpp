/*
 * Passes script errors to the observer with the place they happened, and looks up global scripts
 * by slot.
 */
#include "presentation/Game.h"

#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "script/Method.h"

namespace kl {

Game::Game(Platform& p) : platform(p) {}
// Defined here, where GameWindow is complete, because deleting the unique_ptr needs that.
Game::~Game() = default;

void Game::reportError(const std::string& location, const std::string& statement, const std::string& message) {
    if (!observer) return;
    ErrorPlace where;
    if (window) {
        script::Engine::Place p = window->engine.InnermostPlace();
        where = {std::move(p.location), p.line};
    }
    observer->scriptError(location, statement, message, where);
}

const std::string& Game::GlobalScript(int slot) const {
    // Static, so the reference returned for an out-of-range slot stays valid.
    static const std::string kEmpty;
    return slot >= 0 && size_t(slot) < GlobalScripts.size() ? GlobalScripts[size_t(slot)] : kEmpty;
}

}  // namespace kl
