// A running game on the headless platform with its events delivered as a
// person's input would arrive.
#pragma once

#include <string>

#include "automation/EventPlayer.h"
#include "automation/EventScript.h"
#include "platform/headless/HeadlessInput.h"
#include "script/Commands.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

namespace kl::test {

struct EventGame : TestGame {
    explicit EventGame(int cards = 2) : TestGame(cards) {}
    HeadlessInput input{platform};
    EventPlayer player{platform, input, {}};
    // Delivers the events of an events file text, in order.
    void events(const std::string& text) {
        std::string error;
        auto ev = ParseEventScript(text, error);
        ASSERT_TRUE(ev) << error;
        for (auto& e : *ev) player.deliver(e);
    }
    TextField& field() { return w().win.field(); }
    // Runs one command line as its handler would in a script.
    Flow command(CommandFn fn, const std::string& line) {
        std::vector<std::string> lines{line};
        std::string loc = "Test";
        ScriptRun run{lines, 1, loc, {}};
        return fn(w(), run, line);
    }
    // A script that appends tag and a comma to the string variable L$.
    static std::string Log(const std::string& tag) { return Script("LETS L$ := L$ + \"" + tag + ",\""); }
    std::string log() { return str("L$") == "<unset>" ? "" : str("L$"); }
    std::string firstErrorLocation() const { return observer.errors.empty() ? "" : observer.errors.front().location; }
    std::string str(const std::string& name) {
        auto* v = w().vars->strvars.Find(name);
        return v ? *v : std::string("<unset>");
    }
    double num(const std::string& name) {
        auto* v = w().vars->numvars.Find(name);
        return v ? *v : -999;
    }
};

}  // namespace kl::test
