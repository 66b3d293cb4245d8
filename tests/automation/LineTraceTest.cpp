// --trace: every line run with its location and its number in its script,
// also inside block bodies and methods, every variable change, and every
// call of a method or function with its arguments and what it gives.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/LineTrace.h"
#include "script/Method.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

// Parses one JSON record from each line. A line that is not valid JSON throws and so fails the
// test.
std::vector<Json> Records(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(Json::parse(l));
    return out;
}

void AddMethodTo(TestGame& g, const std::string& name, int returnType, const std::string& params,
                 const std::string& body) {
    auto m = std::make_shared<KLMethod>();
    m->Name = name;
    m->ReturnType = returnType;
    m->Parameters = params;
    m->Script = Script(body);
    g.game.Methods.push_back(m);
}

TEST(LineTrace, AMethodCallInsideAForInsideAnIfKeepsEachLinesNumber) {
    TestGame g;
    auto m = std::make_shared<KLMethod>();
    m->Name = "ADD";
    m->Parameters = "n";
    m->Script = Script("LETN total = total + n");
    g.game.Methods.push_back(m);
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    g.w().engine.tracer = &trace;
    g.run("LETS who$ = \"Robin\"\nIF 1 = 1 THEN\nFOR i = 1 to 2\nADD i\nNEXT\nELSE\nBEEP\nEND IF", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;

    struct Want {
        const char* type;
        const char* location;  // line records
        int line;
        const char* what;      // the text, or the variable's name
    };
    const Want want[] = {
        {"line", "Card 1, Button 1", 1, "LETS who$ = \"Robin\""},
        {"set", "", 0, "who$"},
        {"line", "Card 1, Button 1", 2, "IF 1 = 1 THEN"},
        {"line", "Card 1, Button 1", 3, "FOR i = 1 to 2"},
        {"set", "", 0, "i"},
        {"line", "Card 1, Button 1", 4, "ADD i"},
        {"set", "", 0, "n"},
        {"call", "ADD Method", 0, ""},
        {"line", "ADD Method", 1, "LETN total = total + n"},
        {"set", "", 0, "total"},
        {"return", "ADD Method", 0, ""},
        {"set", "", 0, "i"},
        {"line", "Card 1, Button 1", 4, "ADD i"},
        {"set", "", 0, "n"},
        {"call", "ADD Method", 0, ""},
        {"line", "ADD Method", 1, "LETN total = total + n"},
        {"set", "", 0, "total"},
        {"return", "ADD Method", 0, ""},
    };
    auto records = Records(out.str());
    ASSERT_EQ(records.size(), std::size(want)) << out.str();
    for (size_t k = 0; k < records.size(); ++k) {
        const Json& r = records[k];
        EXPECT_EQ(r["type"], want[k].type) << k << ": " << r;
        EXPECT_TRUE(r.contains("t")) << r;
        if (std::string(want[k].type) == "line") {
            EXPECT_EQ(r["location"], want[k].location) << k << ": " << r;
            EXPECT_EQ(r["line"], want[k].line) << k << ": " << r;
            EXPECT_EQ(r["text"], want[k].what) << k << ": " << r;
        } else if (std::string(want[k].type) == "call" || std::string(want[k].type) == "return") {
            EXPECT_EQ(r["location"], want[k].location) << k << ": " << r;
        } else {
            EXPECT_EQ(r["name"], want[k].what) << k << ": " << r;
        }
    }
    EXPECT_EQ(records[records.size() - 2]["value"], 3);
    EXPECT_EQ(records[1]["value"], "Robin");
    EXPECT_EQ(records[7]["arguments"], Json::array({1}));
    EXPECT_FALSE(records[10].contains("value")) << "a method gives nothing";
}

// A call record holds the arguments as the parameters got them, the return
// record what the caller gets: a numeric function's whole number, a string
// function's text. A call from a function's body nests inside its caller's.
TEST(LineTrace, CallsAndReturnsCarryTheArgumentsAndTheValueGiven) {
    TestGame g;
    AddMethodTo(g, "HALF", 1, "x", "RETURN x / 2");
    AddMethodTo(g, "TWICE", 1, "x", "RETURN HALF(x * 4) + 0.5");
    AddMethodTo(g, "TAG$", 2, "who$,n", "RETURN \"<\" + who$ + \">\"");
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    g.w().engine.tracer = &trace;
    g.run("LETN r = TWICE(2.5)\nLETS s$ = TAG$(\"Robin\", 7)", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;
    std::vector<Json> calls;
    for (const Json& r : Records(out.str()))
        if (r["type"] == "call" || r["type"] == "return") calls.push_back(r);
    const std::vector<Json> want = {
        {{"location", "TWICE Function"}, {"arguments", Json::array({2.5})}},
        {{"location", "HALF Function"}, {"arguments", Json::array({10})}},
        {{"location", "HALF Function"}, {"value", 5}},
        {{"location", "TWICE Function"}, {"value", 5}},  // 5.5 truncated
        {{"location", "TAG$ Function"}, {"arguments", Json::array({"Robin", 7})}},
        {{"location", "TAG$ Function"}, {"value", "<Robin>"}},
    };
    ASSERT_EQ(calls.size(), want.size()) << out.str();
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(calls[k]["type"], k == 0 || k == 1 || k == 4 ? "call" : "return") << k;
        for (auto& [key, value] : want[k].items()) EXPECT_EQ(calls[k][key], value) << k << ": " << calls[k];
    }
}

// A skipped function leaves out its lines, not the call seen from a traced
// caller; after the return, the caller's own records are traced again.
TEST(LineTrace, AfterASkippedFunctionReturnsTheCallersRecordsAreKept) {
    TestGame g;
    AddMethodTo(g, "F", 1, "x", "LETN inside = x\nRETURN x + 1");
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    trace.skip({"*Function"});
    g.w().engine.tracer = &trace;
    g.run("LETN r = F(1)", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;
    std::vector<std::string> seen;
    for (const Json& r : Records(out.str())) seen.push_back(r["type"].get<std::string>() + " " +
                                                            r.value("location", r.value("name", "")));
    EXPECT_EQ(seen, (std::vector<std::string>{"line Card 1, Button 1", "set x", "call F Function",
                                              "return F Function", "set r"}));
}

TEST(LineTrace, ArraysAndResetAreTraced) {
    TestGame g;
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    g.w().engine.tracer = &trace;
    g.run("DIM a(3)\nLETN a(2) = 0.5\nAPPENDARRAY a | 7\nRESET");
    g.w().engine.tracer = nullptr;
    std::vector<Json> changes;
    // Line records are left out, so the indexes below count changes alone.
    for (const Json& r : Records(out.str()))
        if (r["type"] != "line") changes.push_back(r);
    ASSERT_EQ(changes.size(), 4u) << out.str();
    EXPECT_EQ(changes[0]["type"], "dim");
    EXPECT_EQ(changes[0]["elements"], 3);
    EXPECT_EQ(changes[1]["name"], "a(2)");
    EXPECT_EQ(changes[1]["value"], 0.5);
    // The array had three elements, so the appended one is a(4).
    EXPECT_EQ(changes[2]["name"], "a(4)");
    EXPECT_EQ(changes[3]["type"], "reset");
}

TEST(LineTrace, ALoopTracedRunsItsLinesTheWayItRunsUntraced) {
    // After their first pass, LETN lines of variables and elements run on the
    // values they have taken; with a trace attached they still do, and each
    // assignment is still a set record. The trace is attached to a game that
    // has run the loop once untraced, so the lines start on their values.
    const std::string loop = "FOR i = 1 to 3\nLETN s = s + i\nLETN a(2) = a(2) + i\nNEXT";
    TestGame g;
    g.run("DIM a(3)\n" + loop);
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    g.w().engine.tracer = &trace;
    g.run(loop);
    g.w().engine.tracer = nullptr;
    std::vector<std::string> sets;
    for (const Json& r : Records(out.str()))
        if (r["type"] == "set") sets.push_back(r["name"].get<std::string>() + "=" + r["value"].dump());
    const std::vector<std::string> want = {"i=1", "s=7", "a(2)=7", "i=2", "s=9", "a(2)=9", "i=3", "s=12", "a(2)=12"};
    EXPECT_EQ(sets, want) << out.str();
    EXPECT_EQ(g.num("s"), 12);
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

TEST(LineTrace, LocationPatternsMatchWholeLocationsIgnoringCase) {
    const struct {
        const char* pattern;
        const char* location;
        bool matches;
    } rows[] = {
        {"*Timer*", "Card 3, Timer 1", true},   {"card 3, *", "Card 3, Open Card Event", true},
        {"Card ?, Button 1", "Card 4, Button 1", true}, {"Card ?, Button 1", "Card 12, Button 1", false},
        {"*Method", "GREET Method", true},      {"Timer", "Card 3, Timer 1", false},
        {"*", "", true},                        {"a*b*c", "aXbYbZc", true},
    };
    for (const auto& r : rows) EXPECT_EQ(LineTrace::Matches(r.pattern, r.location), r.matches) << r.pattern << " / " << r.location;
}

// Skipped locations leave out their lines and what those lines set; PRINT
// writes its text to the trace (and to the transcript) from any location kept.
TEST(LineTrace, ASkippedLocationLeavesOutItsLinesAndChangesAndPrintIsTraced) {
    TestGame g;
    std::ostringstream out;
    LineTrace trace(out, g.platform);
    trace.skip({"*Timer*"});
    g.w().engine.tracer = &trace;
    g.game.tracer = &trace;
    g.run("LETN ticks = ticks + 1\nPRINT \"tick\"", "Card 1, Timer 1");
    g.run("PRINT \"kept\";", "Card 1, Button 1");
    g.w().engine.tracer = nullptr;
    g.game.tracer = nullptr;
    auto records = Records(out.str());
    ASSERT_EQ(records.size(), 2u) << out.str();
    EXPECT_EQ(records[0]["location"], "Card 1, Button 1");
    EXPECT_EQ(records[1]["type"], "print");
    EXPECT_EQ(records[1]["text"], "kept");
    auto printed = g.platform.transcript().ofType("print");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0]["text"], "tick\r");
}

}  // namespace
}  // namespace kl::test
