// Builtins whose handlers work on the game window: the command library,
// events, media and the rest reach the game model through the engine's host,
// which is the game window. A row wraps such a handler with OnWindow.
#pragma once

#include <string>

#include "presentation/GameWindow.h"
#include "script/Builtin.h"
#include "script/Engine.h"

namespace kl {

inline GameWindow& WindowOf(script::Engine& e) { return static_cast<GameWindow&>(e.host()); }

using WindowKeywordFn = Flow (*)(GameWindow& w, ScriptRun& run, const std::string& line);
using WindowNumberFn = double (*)(GameWindow& w, const Call& call);
using WindowTextFn = std::string (*)(GameWindow& w, const Call& call);

template <WindowKeywordFn F>
Flow OnWindow(script::Engine& e, ScriptRun& run, const std::string& line) {
    return F(WindowOf(e), run, line);
}
template <WindowNumberFn F>
double OnWindowNumber(script::Engine& e, const Call& call) {
    return F(WindowOf(e), call);
}
template <WindowTextFn F>
std::string OnWindowText(script::Engine& e, const Call& call) {
    return F(WindowOf(e), call);
}

// Each subsystem gives the engine its tables (defined in its own folder).
void AddCommandBuiltins(script::Engine& e);
void AddEventBuiltins(script::Engine& e);
void AddMediaBuiltins(script::Engine& e);
void AddNetBuiltins(script::Engine& e);

}  // namespace kl
