// Reading a game's variables in tests: nothing when a variable was never set.
#pragma once

#include <optional>
#include <string>

#include "presentation/GameWindow.h"
#include "script/VariableStores.h"

namespace kl::test {

inline std::optional<double> NumberVariable(GameWindow& w, const std::string& name) {
    if (const double* v = w.engine.vars->numvars.Find(name)) return *v;
    return std::nullopt;
}

inline std::optional<std::string> TextVariable(GameWindow& w, const std::string& name) {
    if (const std::string* v = w.engine.vars->strvars.Find(name)) return *v;
    return std::nullopt;
}

}  // namespace kl::test
