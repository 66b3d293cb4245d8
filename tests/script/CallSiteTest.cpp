// A call keeps the function it found, the function its parameter list and
// parsed body, for the rest of a run: what a later call must still see
// (methods changed between runs, names that become variables or arrays),
// recursion up to the bound, and where an error of a nested call is reported.
#include "script/Nesting.h"
#include "ScriptTestSupport.h"

using namespace kl;
using namespace kl::test;

namespace {

// The function F(X) = X + 1 found by a first run, then changed from outside
// the scripts before a second run calls it again.
struct Change {
    const char* what;
    void (*change)(TestGame&);
    double b;             // what LETN B = F(2) gives then, when no error is reported
    const char* error;    // the one error reported, or none
};

}  // namespace

TEST(CallSites, AFunctionChangedBetweenRunsIsFoundAnew) {
    const Change cases[] = {
        {"replaced by another method of its name",
         [](TestGame& g) { g.game.Methods.back() = NewMethod("F", 1, "X", "RETURN X * 10"); }, 20, nullptr},
        {"an earlier method of its name added",
         [](TestGame& g) {
             g.game.Methods.insert(g.game.Methods.begin() + 1, NewMethod("f", 1, "Y", "RETURN Y * 100"));
         },
         200, nullptr},
        {"a method of its name added after it",
         [](TestGame& g) { g.game.Methods.push_back(NewMethod("F", 1, "X", "RETURN X * 100")); }, 3, nullptr},
        // Y is given 2; X is still the 1 of the first run.
        {"its parameter renamed", [](TestGame& g) { g.game.Methods.back()->Parameters = "Y"; }, 2, nullptr},
        {"a second parameter", [](TestGame& g) { g.game.Methods.back()->Parameters = "X,Y"; }, -1,
         "Invalid number of arguments passed to function \"F\"."},
        {"its script in place", [](TestGame& g) { g.game.Methods.back()->Script[11] = '9'; }, 11, nullptr},
        {"made a method", [](TestGame& g) { g.game.Methods.back()->ReturnType = 0; }, -1,
         "Unknown integer function."},
        {"removed", [](TestGame& g) { g.game.Methods.pop_back(); }, -1, "Unknown integer function."},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "F", 1, "X", "RETURN X + 1");
        g.run("LETN A = F(1)\nLETN A = A + F(1)");
        c.change(g);
        g.run("LETN B = F(2)");
        EXPECT_EQ(Num(g, "A"), 4) << c.what;
        if (c.error) {
            ASSERT_EQ(g.observer.errors.size(), 1u) << c.what;
            EXPECT_EQ(g.observer.errors[0].message, c.error) << c.what;
        } else {
            EXPECT_TRUE(g.observer.errors.empty()) << c.what << ": " << g.lastError();
            EXPECT_EQ(Num(g, "B"), c.b) << c.what;
        }
    }
}

TEST(CallSites, AnExpressionOutsideARunFindsTheFunctionAsItIsNow) {
    TestGame g;
    AddMethod(g, "F", 1, "X", "RETURN X + 1");
    g.run("LETN A = F(1)");
    g.game.Methods.back()->Script = Script("RETURN X * 10");
    EXPECT_EQ(g.w().engine.GetVariable("F(2)"), 20);
    g.game.Methods.back()->Script = Script("RETURN X * 100");
    EXPECT_EQ(g.w().engine.Math("F(2) + 1"), 201);
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(CallSites, TheLineShownAfterACallOutlivesTheMethod) {
    // From outside a run, and from a run of its own: the line shown is the
    // body's last one, still there once the method is gone.
    for (bool fromRun : {false, true}) {
        TestGame g;
        AddMethod(g, "F", 1, "X", "LETN Y = X\nRETURN X * 100");
        if (fromRun) g.run("LETN A = F(2) + 1");
        else EXPECT_EQ(g.w().engine.Math("F(2) + 1"), 201);
        g.game.Methods.pop_back();
        EXPECT_EQ(g.w().engine.ScriptLine.str(), Script("RETURN X * 100"));
        EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    }
}

TEST(CallSites, ANameThatBecomesAVariableOrArrayIsReadSoFromThen) {
    struct Case {
        const char* script;
        double a, b;
    } cases[] = {
        // A function called without parentheses, then a variable of its name.
        {"LETN A = G\nLETN G = 5\nLETN B = G", 7, 5},
        // A call, then an array of its name: the element is read.
        {"LETN A = F(1)\nDIM F(2)\nLETN F(1) = 9\nLETN B = F(1)", 2, 9},
        // The same operand in a loop, before and after.
        {"FOR I=1 to 2\nLETN A = B\nLETN B = G\nIFL I = 1 THEN LETN G\0363\nNEXT", 7, 3},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "F", 1, "X", "RETURN X + 1");
        AddMethod(g, "G", 1, "", "RETURN 7");
        g.run(c.script);
        EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
        EXPECT_EQ(Num(g, "A"), c.a) << c.script;
        EXPECT_EQ(Num(g, "B"), c.b) << c.script;
    }
}

TEST(CallSites, RecursionRunsToTheNestingBound) {
    // Each call is a run of its body and the expression that calls it: two
    // levels. Calls nested within the bound give their value; past it the
    // outermost call reports the overflow and the game ends.
    for (int depth : {kMaxNesting / 2 - 10, kMaxNesting / 2 + 10}) {
        TestGame g;
        AddMethod(g, "DOWN", 1, "N", "IFL N < 1 THEN RETURN 0\nLETN T = DOWN(N - 1) + 1\nLETN N = N + 1\nRETURN T");
        g.run("LETN A = DOWN(" + std::to_string(depth) + ")\nLETN C = 1");
        if (depth < kMaxNesting / 2) {
            EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
            EXPECT_EQ(Num(g, "A"), depth);
            EXPECT_EQ(Num(g, "N"), depth);  // N is one variable: each level puts it back
            EXPECT_EQ(Num(g, "C"), 1);
            EXPECT_EQ(g.w().engine.DeathLoc, "");
        } else {
            ASSERT_EQ(g.observer.errors.size(), 1u);
            EXPECT_EQ(g.observer.errors[0].message, "StackOverflowException (KLMethod.RunInteger)");
            EXPECT_FALSE(g.game.Running);
            EXPECT_FALSE(HasNum(g, "C"));
        }
        EXPECT_EQ(g.w().engine.runDepth, 0);
    }
}

TEST(CallSites, AnErrorInANestedCallReportsItsOwnLocation) {
    struct Case {
        const char* script;
        const char* location;
        const char* statement;  // in the readable notation
    } cases[] = {
        // The third call divides by zero, two levels down (its operands kept by then).
        {"FOR I=1 to 3\nLETN A = F(2 - I)\nNEXT", "G Function", "LETN Q = 1/X"},
        // After the nested calls return, the location is the innermost body's
        // and the line the last line of the body called.
        {"LETN A = F(1)\nLETN A = F(1) + 1/0", "G Function", "RETURN P"},
        // A method calling a function.
        {"M 1\nM 0", "G Function", "LETN Q = 1/X"},
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "F", 1, "Y", "LETN P = G(Y)\nRETURN P");
        AddMethod(g, "G", 1, "X", "LETN Q = 1/X\nRETURN Q");
        AddMethod(g, "M", 0, "Z", "LETN R = F(Z)");
        g.run(c.script, "Loc");
        EXPECT_EQ(OnlyError(g), std::string(c.location) + " | " + Script(c.statement) + " | Division by zero.")
            << c.script;
        EXPECT_EQ(g.w().engine.runDepth, 0);
    }
}
