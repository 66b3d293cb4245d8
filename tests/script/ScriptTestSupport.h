// Helpers shared by the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/Method.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

namespace kl::test {

inline std::optional<double> Num(TestGame& g, const std::string& name) { return g.num(name); }
inline bool HasNum(TestGame& g, const std::string& name) { return g.w().engine.vars->numvars.HasKey(name); }
inline std::optional<std::string> Text(TestGame& g, const std::string& name) { return g.str(name); }
// Adds a user method (0), numeric function (1) or string function (2); the
// body is in the readable notation of TestGame::run.
inline std::shared_ptr<KLMethod> NewMethod(const std::string& name, int returnType, const std::string& params,
                                           const std::string& body) {
    auto m = std::make_shared<KLMethod>();
    m->Name = name;
    m->ReturnType = returnType;
    m->Parameters = params;
    m->Script = Script(body);
    return m;
}
inline void AddMethod(TestGame& g, const std::string& name, int returnType, const std::string& params,
                      const std::string& body) {
    g.game.Methods.push_back(NewMethod(name, returnType, params, body));
}
// The one error reported, as "location | statement | message".
inline std::string OnlyError(const TestGame& g) {
    if (g.observer.errors.size() != 1) return "errors: " + std::to_string(g.observer.errors.size());
    const auto& e = g.observer.errors[0];
    return e.location + " | " + e.statement + " | " + e.message;
}

}  // namespace kl::test
