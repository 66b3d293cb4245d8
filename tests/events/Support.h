// A running game on the headless platform with its events delivered as a
// person's input would arrive.
#pragma once

#include <string>

#include "automation/EventPlayer.h"
#include "automation/EventScript.h"
#include "backends/headless/HeadlessInput.h"
#include "script/Builtin.h"
#include "script/Text.h"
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
    // Runs one command line through its keyword's handler, as a script would.
    Flow command(const std::string& line) {
        std::vector<std::string> lines{line};
        std::string loc = "Test";
        ScriptRun run{lines, 1, loc, {}};
        std::string keyword = line.substr(0, line.find(' '));
        for (const KeywordRow* row : w().engine.Keywords()) {
            if (!EqualsNoCase(row->name, keyword)) continue;
            run.argOffset = std::min(line.size(), keyword.size() + 1);
            return row->run(w().engine, run, line);
        }
        ADD_FAILURE() << "no keyword " << keyword;
        return Flow::NoMatch;
    }
    // A script that appends tag and a comma to the string variable L$.
    static std::string Log(const std::string& tag) { return Script("LETS L$ = L$ + \"" + tag + ",\""); }
    std::string log() { return str("L$").value_or(""); }
    std::string firstErrorLocation() const { return observer.errors.empty() ? "" : observer.errors.front().location; }
};

}  // namespace kl::test
