// Planned lines keep the slots of the variables they name. These tests run
// a line, change the stores under it (RESET, DIM, a new variable, a name
// written in another letter case) and run the same line again: it must read
// what the stores hold now.
#include "script/ScriptCache.h"
#include "script/Tracer.h"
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

// A simple LETN line that has run keeps the addresses of its values; run
// again and again, it must still compute what the full rules compute, also
// after the stores changed behind it.
TEST(VariableSlots, ASimpleLineRunAgainComputesAsBefore) {
    struct Case {
        const char* name;
        const char* line;                 // run `times` times, as one script each time
        int times;
        std::vector<const char*> between;  // run once between the second and third run
        double r;
    } cases[] = {
        {"a variable plus a number", "LETN R = R + 2", 4, {}, 8},
        {"a variable less a fraction", "LETN R = R - 0.25", 3, {}, -0.75},
        {"a product of two variables", "LETN R = R * Q\nLETN Q = Q + 1", 3, {"LETN R = 1\nLETN Q = 2"}, 2},
        {"a number alone", "LETN R = 6", 3, {"LETN R = 1"}, 6},
        {"a variable alone", "LETN R = Q", 3, {"LETN Q = 9"}, 9},
        {"zero as written", "LETN R = 0 - R", 3, {"LETN R = 4"}, -4},
        {"new variables made between runs", "LETN R = R + 1", 3, {"LETN A1 = 1\nLETN A2 = 2\nLETN A3 = 3"}, 3},
        {"RESET between runs", "LETN R = R + 5", 3, {"RESET"}, 5},
        {"the target read under another letter case", "LETN r = R + 1", 3, {"LETN R = 10"}, 11},
    };
    for (const auto& c : cases) {
        TestGame g;
        for (int k = 0; k < c.times; ++k) {
            if (k == 2)
                for (const char* s : c.between) g.run(s);
            g.run(c.line);
        }
        EXPECT_TRUE(g.observer.errors.empty()) << c.name << ": " << g.lastError();
        EXPECT_EQ(Num(g, "R"), c.r) << c.name;
    }
}

TEST(VariableSlots, ASimpleLineRunAgainSeesValuesSetBehindIt) {
    TestGame g;
    g.run("LETN X = 1");
    for (int k = 0; k < 2; ++k) g.run("LETN R = X + 1");
    g.w().engine.vars->numvars.Set("x", 41);  // an existing name: the layout stays
    g.run("LETN R = X + 1");
    EXPECT_EQ(Num(g, "R"), 42);
}

TEST(VariableSlots, ASimpleLineRunAgainWritesToStoresMadeAnew) {
    TestGame g;
    const char* loop = "FOR I=1 to 3\nLETN R = R + 2\nIFL R > 100 THEN LETN R{RS}0\nNEXT";
    g.run(loop);
    EXPECT_EQ(Num(g, "R"), 6);
    g.w().engine.vars = std::make_unique<VariableStores>();  // as opening the game does
    g.run(loop);
    EXPECT_EQ(Num(g, "R"), 6);
}

TEST(VariableSlots, ASimpleLineRunAgainIsTraced) {
    struct Numbers : script::Tracer {
        std::vector<std::pair<std::string, double>> seen;
        void Line(const std::string&, size_t, const std::string&) override {}
        void Number(const std::string& name, double value) override { seen.emplace_back(name, value); }
        void Text(const std::string&, const std::string&) override {}
        void Array(const std::string&, size_t) override {}
        void Reset() override {}
    } trace;
    TestGame g;
    for (int k = 0; k < 2; ++k) g.run("LETN Total = Total + 2");
    g.w().engine.tracer = &trace;
    g.run("LETN Total = Total + 2");
    g.w().engine.tracer = nullptr;
    EXPECT_EQ(trace.seen, (std::vector<std::pair<std::string, double>>{{"Total", 6}}));
}

// A LETN line whose target or operands are array elements keeps the array's
// entry and the index's value; run again, it must read and write the element
// the full rules pick, and leave to them what they report.
TEST(VariableSlots, AnElementLineRunAgainComputesAsBefore) {
    struct Case {
        const char* name;
        const char* setup;                 // run once first
        const char* line;                  // run three times, as one script each time
        std::vector<const char*> between;  // run once between the second and third run
        std::optional<double> r;           // R at the end
        const char* error;                 // the one error reported, or null
    } cases[] = {
        {"an element counted up", "DIM A(5)\nLETN J = 2", "LETN A(J) = A(J) + 1\nLETN R = A(2)", {}, 3, nullptr},
        {"an element added to a variable", "DIM A(3)\nLETN A(3) = 4", "LETN R = R + A(3)", {}, 12, nullptr},
        {"an element times an element", "DIM A(3)\nLETN A(1) = 2\nLETN A(2) = 3", "LETN R = A(1) * A(2)",
         {"LETN A(2) = 5"}, 10, nullptr},
        {"a number into an element", "DIM A(3)\nLETN J = 1", "LETN A(J) = 6\nLETN R = R + A(1)",
         {"LETN J = 2"}, 18, nullptr},
        {"the index moved between runs", "DIM A(4)\nLETN J = 1", "LETN A(J) = A(J) + J\nLETN R = A(J)",
         {"LETN J = 4"}, 4, nullptr},
        {"a fractional index truncated", "DIM A(4)\nLETN J = 2.75", "LETN A(J) = A(J) + 1\nLETN R = A(2)", {}, 3,
         nullptr},
        {"DIM again with more elements", "DIM A(2)\nLETN J = 2", "LETN A(J) = A(J) + 1\nLETN R = A(J)",
         {"DIM A(8)\nLETN J = 8"}, 1, nullptr},
        {"APPENDARRAY moves the elements", "DIM A(1)", "LETN A(1) = A(1) + 1\nLETN R = A(1)",
         {"APPENDARRAY A | 5\nAPPENDARRAY A | 6\nAPPENDARRAY A | 7"}, 3, nullptr},
        {"an array made for a name a function answered", "LETN J = 1", "LETN R = R + SEVEN(J)",
         {"DIM SEVEN(2)\nLETN SEVEN(1) = 100"}, 114, nullptr},
        {"DIM again with fewer elements", "DIM A(5)\nLETN J = 4", "LETN A(J) = A(J) + 1", {"DIM A(2)"}, std::nullopt,
         "Test | LETN A(J)\x1e""A(J) + 1 | Array out of bounds."},
        {"an index out of range on the third run", "DIM A(3)\nLETN J = 3", "LETN R = R + A(J)", {"LETN J = 4"},
         std::nullopt, "Test | LETN R\x1eR + A(J) | Array out of bounds."},
        {"a target index below one on the third run", "DIM A(3)\nLETN J = 1", "LETN A(J) = R", {"LETN J = 0.5"},
         std::nullopt, "Test | LETN A(J)\x1eR | Array out of bounds."},
        {"RESET forgets the array read", "DIM A(3)\nLETN J = 1", "LETN A(J) = A(J) + 1", {"RESET\nLETN J = 1"},
         std::nullopt, "Test | A(J) | Unknown integer function."},
        {"RESET forgets the array written", "DIM A(3)\nLETN J = 1", "LETN A(J) = J + 1", {"RESET\nLETN J = 1"},
         std::nullopt, "Test | LETN A(J)\x1eJ + 1 | Tried to access uninitialized array."},
        // FOR stores its variable as written: a numeric variable named A(1)
        // comes before the array in the operand's rules.
        {"a variable named by the element's whole text", "DIM A(2)\nLETN A(1) = 3", "LETN R = A(1) + 0",
         {"FOR A(1) = 5 to 5\nNEXT"}, 5, nullptr},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "SEVEN", 1, "N", "RETURN 7");
        g.run(c.setup);
        for (int k = 0; k < 3; ++k) {
            if (k == 2)
                for (const char* s : c.between) g.run(s);
            g.run(c.line);
        }
        if (c.error) {
            EXPECT_EQ(OnlyError(g), c.error) << c.name;
        } else {
            EXPECT_TRUE(g.observer.errors.empty()) << c.name << ": " << g.lastError();
        }
        if (c.r) {
            EXPECT_EQ(Num(g, "R"), c.r) << c.name;
        }
    }
}

// An endless recursion through a function whose body counts in an element
// and in a variable: the element counts every run of the body, as the
// variable does, up to the nesting bound.
TEST(VariableSlots, AnElementLineCountsUpToTheNestingBound) {
    TestGame g;
    AddMethod(g, "F", 1, "X", "LETN A(1) = A(1) + 1\nLETN C = C + 1\nLETN Y = F(X+1)");
    g.run("DIM A(1)\nLETN Z = F(1)", "Loc");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.lastError().rfind("StackOverflowException", 0), 0u) << g.lastError();
    g.game.Running = true;
    g.run("LETN R = A(1) - C");
    EXPECT_EQ(Num(g, "R"), 0);
    EXPECT_GT(Num(g, "C"), 100);
}

// A call of a built-in function inside a numeric expression, run again: an
// array of the function's name made or forgotten between runs takes its place
// or gives it back, and an error of the call is reported as before.
TEST(VariableSlots, ABuiltinCallInAnExpressionRunAgain) {
    struct Case {
        const char* name;
        const char* line;                  // run three times, as one script each time
        std::vector<const char*> between;  // run once between the second and third run
        std::optional<double> r;           // R at the end
        const char* error;                 // the one error reported, or null
    } cases[] = {
        {"a call added to a variable", "LETS U$ = \"abc\"\nLETN R = R + LEN(U$)", {}, 9, nullptr},
        {"a call alone", "LETN R = ABS(0 - 4)", {}, 4, nullptr},
        {"a call less a call", "LETN R = MAX(2, 7) - MIN(2, 7)", {}, 5, nullptr},
        {"an array made under the function's name", "LETN R = 1 + ABS(2)", {"DIM ABS(3)\nLETN ABS(2) = 9"}, 10,
         nullptr},
        {"RESET gives the name back to the function", "LETN R = 1 + ABS(2)", {"DIM ABS(3)\nRESET"}, 3, nullptr},
        {"a call that reports on the third run", "LETN R = 1 + SCREENDEPTH(K)", {"LETN K = 9"}, 33,
         "Test | SCREENDEPTH(K) | Invalid screen number: 9"},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.run("LETN K = 1");
        for (int k = 0; k < 3; ++k) {
            if (k == 2)
                for (const char* s : c.between) g.run(s);
            g.run(c.line);
        }
        if (c.error) {
            EXPECT_EQ(OnlyError(g), c.error) << c.name;
        } else {
            EXPECT_TRUE(g.observer.errors.empty()) << c.name << ": " << g.lastError();
        }
        if (c.r) {
            EXPECT_EQ(Num(g, "R"), c.r) << c.name;
        }
    }
}

TEST(VariableSlots, AnElementLineRunAgainIsTraced) {
    struct Numbers : script::Tracer {
        std::vector<std::pair<std::string, double>> seen;
        void Line(const std::string&, size_t, const std::string&) override {}
        void Number(const std::string& name, double value) override { seen.emplace_back(name, value); }
        void Text(const std::string&, const std::string&) override {}
        void Array(const std::string&, size_t) override {}
        void Reset() override {}
    } trace;
    TestGame g;
    g.run("DIM Cells(4)\nLETN J = 3");
    for (int k = 0; k < 2; ++k) g.run("LETN Cells(J) = Cells(J) + 2");
    g.w().engine.tracer = &trace;
    g.run("LETN Cells(J) = Cells(J) + 2");
    g.w().engine.tracer = nullptr;
    EXPECT_EQ(trace.seen, (std::vector<std::pair<std::string, double>>{{"Cells(3)", 6}}));
}

// An IFL or IF line that has run keeps the addresses of its two sides; run
// again, it must decide as the full rules decide, also after the stores
// changed behind it or when a side is no variable yet.
TEST(VariableSlots, AConditionRunAgainDecidesAsBefore) {
    struct Case {
        const char* name;
        const char* line;                  // run three times, as one script each time
        std::vector<const char*> between;  // run once between the second and third run
        double r;
    } cases[] = {
        {"a variable against a number", "IFL K < 3 THEN LETN R{RS}R + 1\nLETN K = K + 1", {}, 3},
        {"a value set between runs", "IFL K = 2 THEN LETN R{RS}R + 1", {"LETN K = 2"}, 1},
        {"RESET between runs", "IFL K = 0 THEN LETN R{RS}R + 1\nLETN K = 5", {"RESET"}, 1},
        {"two variables", "IF A > B THEN\nLETN R = R + 1\nEND IF", {"LETN A = 2\nLETN B = 1"}, 1},
        {"a function until a variable hides it", "IFL SEVEN = 3 THEN LETN R{RS}R + 1", {"LETN SEVEN = 3"}, 1},
        {"a name not made until the line makes it", "IFL Q = 0 THEN LETN R{RS}R + 1", {}, 3},
        {"the else branch", "IF K = 1 THEN\nLETN R = R + 10\nELSE\nLETN R = R + 1\nEND IF", {"LETN K = 1"}, 12},
        {"an empty branch", "IF K = 1 THEN\nEND IF\nLETN R = R + 1", {"LETN K = 1"}, 3},
        {"a system value until a variable hides it", "IFL PI = 3 THEN LETN R{RS}R + 1", {"LETN PI = 3"}, 1},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "SEVEN", 1, "", "RETURN 7");
        for (int k = 0; k < 3; ++k) {
            if (k == 2)
                for (const char* s : c.between) g.run(s);
            g.run(c.line);
        }
        EXPECT_TRUE(g.observer.errors.empty()) << c.name << ": " << g.lastError();
        EXPECT_EQ(Num(g, "R"), c.r) << c.name;
    }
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
