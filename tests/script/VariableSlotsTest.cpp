// Planned lines keep the slots of the variables they name. These tests run
// a line, change the stores under it (RESET, DIM, a new variable, a name
// written in another letter case) and run the same line again: it must read
// what the stores hold now.
#include "script/ScriptCache.h"
#include "ScriptTestSupport.h"

using namespace kl;
using namespace kl::test;

namespace {

TEST(VariableSlots, PlannedLinesReadTheStoresAsTheyAreNow) {
    struct Case {
        const char* name;
        std::vector<const char*> runs;  // run one after another in one game
        std::optional<double> r;        // R at the end
        std::optional<std::string> s;   // S$ at the end
    } cases[] = {
        {"RESET forgets a planned variable",
         {"LETN A = A + 5", "RESET", "LETN A = A + 5\nLETN R = A"}, 5, std::nullopt},
        {"RESET forgets a planned string",
         {"LETS A$ = \"x\"\nLETS S$ = A$ + \"y\"", "RESET", "LETS S$ = A$ + \"y\""}, std::nullopt, "y"},
        {"DIM gives a fresh array to a planned read",
         {"DIM B(3)\nLETN B(2) = 7\nLETN R = B(2)", "DIM B(3)", "LETN R = B(2)"}, 0, std::nullopt},
        {"DIM after RESET under a planned element write",
         {"DIM B(2)\nLETN B(1) = 4", "RESET\nDIM B(2)", "LETN B(1) = B(1) + 1\nLETN R = B(1)"}, 1, std::nullopt},
        {"a variable made later hides the function of its name",
         {"LETN R = SEVEN", "LETN SEVEN = 3", "LETN R = SEVEN"}, 3, std::nullopt},
        {"after RESET the function answers again",
         {"LETN SEVEN = 3\nLETN R = SEVEN", "RESET", "LETN R = SEVEN"}, 7, std::nullopt},
        {"a string variable made later hides the string function",
         {"LETS S$ = WORD$", "LETS word$ = \"mine\"", "LETS S$ = WORD$"}, std::nullopt, "mine"},
        {"names ignore letter case across lines",
         {"LETN Score = 2", "LETN SCORE = score + 1", "LETN R = sCoRe"}, 3, std::nullopt},
        {"a name made by reading it is the one written later",
         {"LETN R = Q", "LETN q = 9", "LETN R = Q"}, 9, std::nullopt},
        {"new variables made between runs keep earlier slots right",
         {"LETN A = 100", "LETN B = 20\nLETN C = 3", "LETN R = A + B + C"}, 123, std::nullopt},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "SEVEN", 1, "", "RETURN 7");
        AddMethod(g, "WORD$", 2, "", "RETURN \"fn\"");
        for (const char* script : c.runs) g.run(script);
        EXPECT_TRUE(g.observer.errors.empty()) << c.name << ": " << g.lastError();
        if (c.r) {
            EXPECT_EQ(Num(g, "R"), c.r) << c.name;
        }
        if (c.s) {
            EXPECT_EQ(Text(g, "S$"), c.s) << c.name;
        }
    }
}

TEST(VariableSlots, TheNameAsFirstWrittenSurvivesPlannedWrites) {
    TestGame g;
    g.run("LETN Score = 1\nLETN SCORE = 2\nLETS Name$ = \"a\"\nLETS NAME$ = \"b\"");
    std::vector<std::string> names;
    g.w().engine.vars->numvars.ForEach([&](const std::string& n, double) { names.push_back(n); });
    g.w().engine.vars->strvars.ForEach([&](const std::string& n, const std::string&) { names.push_back(n); });
    EXPECT_EQ(names, (std::vector<std::string>{"Score", "Name$"}));
    EXPECT_EQ(Num(g, "score"), 2);
    g.run("RESET\nLETN SCORE = 3");
    names.clear();
    g.w().engine.vars->numvars.ForEach([&](const std::string& n, double) { names.push_back(n); });
    EXPECT_EQ(names, std::vector<std::string>{"SCORE"});  // a new variable after RESET
}

TEST(VariableSlots, ValuesWrittenBehindAPlanAreRead) {
    TestGame g;
    g.run("LETN R = X + 1");
    g.w().engine.vars->numvars.Set("x", 41);  // as a test or the host sets it
    g.run("LETN R = X + 1");
    EXPECT_EQ(Num(g, "R"), 42);
    g.w().engine.vars->numvars.Clear();
    g.run("LETN R = X + 1");
    EXPECT_EQ(Num(g, "R"), 1);
}

// A method's parameter names are cut up once and again when they change.
TEST(VariableSlots, ChangedParametersAreReadAnew) {
    TestGame g;
    AddMethod(g, "PICK", 1, "A,B", "RETURN B");
    g.run("LETN R = PICK(1, 2)");
    EXPECT_EQ(Num(g, "R"), 2);
    g.game.Methods.back()->Parameters = "B,A";
    g.run("LETN R = PICK(1, 2)");
    EXPECT_EQ(Num(g, "R"), 1);
    g.game.Methods.back()->Parameters = "B";
    g.run("LETN R = PICK(1, 2)");
    EXPECT_EQ(OnlyError(g), "Test | LETN R\x1ePICK(1, 2) | Invalid number of arguments passed to function \"PICK\".");
}

// VAL of texts made while the game runs parses them without keeping them:
// many distinct values leave the caches as few distinct values do.
TEST(VariableSlots, ComputedTextsAreNotCached) {
    auto sizes = [](int passes) {
        TestGame g;
        g.run("FOR I=1 to " + std::to_string(passes) + "\nLETN R = R + VAL(\"(\" + STR$(I) + \"+X)*2\")\nNEXT");
        EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
        const ScriptCaches& c = g.w().engine.Caches();
        return std::vector<size_t>{c.math.size(), c.operands.size(), c.strings.size(), c.stringOperands.size()};
    };
    EXPECT_EQ(sizes(3), sizes(300));
    TestGame g;
    g.run("LETN R = VAL(\"2*\" + STR$(3) + \"+X\")\nLETN X = 1\nLETN S = VAL(\"2*\" + STR$(3) + \"+X\")");
    EXPECT_EQ(Num(g, "R"), 6);
    EXPECT_EQ(Num(g, "S"), 7);
}

}  // namespace
