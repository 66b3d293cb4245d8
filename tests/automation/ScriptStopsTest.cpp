// Breakpoints and steps: where the runs stop, what each stop is told, and
// the "break" record headless writes.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/LineTrace.h"
#include "automation/ScriptStops.h"
#include "script/Method.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

TEST(ScriptStops, ABreakpointIsALocationAndALineSplitAtTheLastColon) {
    struct Case {
        const char* text;
        const char* location;  // nullptr: refused
        size_t line;
    };
    const Case cases[] = {
        {"Card 3, Button 2:4", "Card 3, Button 2", 4},
        {"Quit: Now Menu Item:12", "Quit: Now Menu Item", 12},  // a colon in the location
        {"SCORE Method:1", "SCORE Method", 1},
        {"Card 3, Button 2", nullptr, 0},
        {"Card 3, Button 2:", nullptr, 0},
        {"Card 3, Button 2:0", nullptr, 0},
        {"Card 3, Button 2:4x", nullptr, 0},
        {"Card 3, Button 2:-1", nullptr, 0},
        {":4", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto b = ParseBreakpoint(c.text, error);
        // A refused text gives an empty result and a message in error. The continue keeps the
        // checks below from reading that empty result.
        if (!c.location) {
            EXPECT_FALSE(b) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(b) << c.text << ": " << error;
        EXPECT_EQ(b->location, c.location);
        EXPECT_EQ(b->line, c.line);
    }
}

// The stop's location comes first, the running script's second. Case is ignored but the whole name
// counts, so "Button 2" does not hold in "Button 21". The global opening event also holds for a
// card's "Open Event", and not the other way round.
TEST(ScriptStops, TheOpeningScriptsStopHoldsForItsRunAtStartToo) {
    EXPECT_TRUE(StopHolds("card 1, button 2", "Card 1, Button 2"));
    EXPECT_FALSE(StopHolds("Card 1, Button 2", "Card 1, Button 21"));
    EXPECT_TRUE(StopHolds("Global Open Game Event", "Card 4, Open Event"));
    EXPECT_FALSE(StopHolds("Global Open Game Event", "Card 4, Open Card Event"));
    EXPECT_FALSE(StopHolds("Card 4, Open Event", "Global Open Game Event"));
}

// A game with a method ADD (two lines) called in a loop of a button's script.
struct SteppedGame {
    TestGame g;
    ScriptStops stops;
    std::vector<std::string> seen;  // "location:line" of each stop
    std::vector<ScriptStops::Go> plan;  // how to go on at each stop, in turn (then Continue)
    // Filled in step with seen: calls[k] is the chain of runs at stop k.
    std::vector<std::vector<std::string>> calls;

    SteppedGame() {
        auto m = std::make_shared<KLMethod>();
        m->Name = "ADD";
        m->Parameters = "n";
        m->Script = Script("LETN total = total + n\nLETN adds = adds + 1");
        g.game.Methods.push_back(m);
        stops.setHandler([this](const StopPlace& at) {
            seen.push_back(at.location + ":" + std::to_string(at.line));
            calls.push_back(at.calls);
            // seen has already grown by this stop, so its index is one less than the size: 0 at
            // the first stop, which takes plan[0].
            const size_t k = seen.size() - 1;
            return k < plan.size() ? plan[k] : ScriptStops::Go::Continue;
        });
        g.w().engine.tracer = &stops;
    }
    // The engine holds a bare pointer to stops, which is destroyed before g, so it is cleared
    // first.
    ~SteppedGame() { g.w().engine.tracer = nullptr; }
    void run() { g.run("FOR i = 1 to 2\nADD i\nNEXT\nLETN done = 1", "Card 1, Button 1"); }
};

TEST(ScriptStops, StepsGoIntoOverAndOutOfCalls) {
    using Go = ScriptStops::Go;
    struct Case {
        const char* name;
        std::vector<Go> plan;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"continue", {Go::Continue}, {"Card 1, Button 1:2", "Card 1, Button 1:2"}},
        {"step into the call and on",
         {Go::Step, Go::Step, Go::Step},
         {"Card 1, Button 1:2", "ADD Method:1", "ADD Method:2", "Card 1, Button 1:2"}},
        {"step over the call: the loop comes round to the line again, then the run ends",
         {Go::StepOver, Go::StepOver, Go::StepOver},
         {"Card 1, Button 1:2", "Card 1, Button 1:2", "Card 1, Button 1:4"}},
        {"step out of the method", {Go::Step, Go::StepOut}, {"Card 1, Button 1:2", "ADD Method:1", "Card 1, Button 1:2"}},
    };
    for (const Case& c : cases) {
        SteppedGame s;
        s.stops.add({"card 1, button 1", 2});
        s.plan = c.plan;
        s.run();
        EXPECT_EQ(s.seen, c.seen) << c.name;
        // However the run was stepped, it has to finish with the same result: the last line ran
        // and ADD ran twice.
        EXPECT_EQ(s.g.num("done"), 1) << c.name;
        EXPECT_EQ(s.g.num("adds"), 2) << c.name;
        EXPECT_TRUE(s.g.observer.errors.empty()) << c.name;
    }
    // Each stop is told the scripts' runs around it, innermost last.
    SteppedGame s;
    s.stops.add({"ADD Method", 2});
    s.run();
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_EQ(s.calls[0], (std::vector<std::string>{"Card 1, Button 1", "ADD Method"}));
    // Removed, or detached, nothing stops any more.
    s.stops.remove({"add method", 2});
    s.run();
    // seen still holds the two stops of the first run, so an unchanged size means that this run
    // added none.
    EXPECT_EQ(s.seen.size(), 2u);
    s.stops.add({"ADD Method", 1});
    // The tracer stays set in the engine and a breakpoint has just been added, so the lack of
    // stops comes from detach itself.
    s.stops.detach();
    s.run();
    EXPECT_EQ(s.seen.size(), 2u);
}

TEST(ScriptStops, TheTraceBeneathSeesEveryLineAndChange) {
    TestGame g;
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    // stops passes on what the engine tells it to trace, which is declared earlier and so outlives
    // it.
    ScriptStops stops(&trace);
    int stopped = 0;
    stops.setHandler([&](const StopPlace&) {
        ++stopped;
        return ScriptStops::Go::Continue;
    });
    stops.add({"Card 1, Button 1", 2});
    g.w().engine.tracer = &stops;
    g.run("LETN a = 1\nLETS b$ = \"x\"\nPRINT b$", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;
    EXPECT_EQ(stopped, 1);
    std::string t = out.str();
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 5) << t;  // three lines, two changes
    // and each call of a method with its return
    auto m = std::make_shared<KLMethod>();
    m->Name = "NOP";
    m->Script = Script("BEEP");
    g.game.Methods.push_back(m);
    out.str("");
    g.w().engine.tracer = &stops;
    g.run("NOP", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;
    t = out.str();
    EXPECT_NE(t.find("\"type\":\"call\",\"location\":\"NOP Method\""), std::string::npos) << t;
    EXPECT_NE(t.find("\"type\":\"return\",\"location\":\"NOP Method\""), std::string::npos) << t;
}

TEST(ScriptStops, TheBreakRecordHoldsTheStatementAndTheVariables) {
    TestGame g;
    g.run("LETN score = 2.5\nLETS who$ = \"Robin\"\nDIM board(2)");
    // The byte 1D between condition and statement is written as THEN in the record. The literal is
    // split there because B and E are hex digits and would be read as part of the escape.
    StopPlace at{"Card 1, Button 3", 4, std::string("IFL score > 2\x1d" "BEEP"), {"Card 1, Button 3"}};
    Json r = BreakRecord(g.game, at);
    EXPECT_EQ(r["location"], "Card 1, Button 3");
    EXPECT_EQ(r["line"], 4);
    EXPECT_EQ(r["statement"], "IFL score > 2 THEN BEEP");
    EXPECT_EQ(r["numvars"]["score"], 2.5);
    EXPECT_EQ(r["strvars"]["who$"], "Robin");
    EXPECT_EQ(r["numarrays"]["board"], Json::array({0, 0}));
}

}  // namespace
}  // namespace kl::test
