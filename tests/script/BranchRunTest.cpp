// Branch bodies (IFL, IF, SELECT, FOR) and function bodies as the runs they
// are: the line and location an error inside them reports, the nesting bound
// they count towards, RETURN out of them, and a function body that changes.
#include "script/Nesting.h"
#include "ScriptTestSupport.h"

using namespace kl;
using namespace kl::test;

TEST(BranchRuns, ErrorsInsideABodyReportItsLine) {
    struct Case {
        const char* script;
        const char* statement;  // in the readable notation
        const char* location = "Loc";
    } cases[] = {
        {"IFL 1 = 1 THEN LETN A\0361/0", "LETN A = 1/0"},
        {"IF 1 = 1 THEN\nLETN B = 1\nLETN A = 1/0\nEND IF", "LETN A = 1/0"},
        {"IF 1 = 2 THEN\nELSE\nLETN A = 1/0\nEND IF", "LETN A = 1/0"},
        {"SELECT CASE 2\nCASE 1\nCASE 2\nLETN A = 1/0\nEND SELECT", "LETN A = 1/0"},
        {"SELECT CASE 3\nCASE 1\nELSE\nLETN A = 1/0\nEND SELECT", "LETN A = 1/0"},
        {"FOR I=1 to 2\nIF I = 2 THEN\nLETN A = 1/0\nEND IF\nNEXT", "LETN A = 1/0"},
        // After a body, the line shown is still its last one until the next line runs.
        {"FOR I=1 to 1\nLETN B = 1\nNEXT\nLETN A = 1/0", "LETN A = 1/0"},
        {"LETN A = F(2) + 1/0", "RETURN X", "F Function"},  // a call leaves its location
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "F", 1, "X", "LETN Y = X\nRETURN X");
        g.run(c.script, "Loc");
        EXPECT_EQ(OnlyError(g), std::string(c.location) + " | " + Script(c.statement) + " | Division by zero.") << c.script;
        EXPECT_EQ(g.w().engine.runDepth, 0);
    }
}

TEST(BranchRuns, NestedBlocksCountTowardsTheNestingBound) {
    // Each IF, SELECT or FOR body is a run: a few hundred nest, a thousand
    // stop. A body is a range of its script's lines, so 20,000 blocks (a
    // 400 KB script) plan in the script's own size, not depth x length.
    const char* kinds[][2] = {{"IF 1 = 1 THEN\n", "\nEND IF"},
                              {"SELECT CASE 1\nCASE 1\n", "\nEND SELECT"},
                              {"FOR I = 1 TO 1\n", "\nNEXT"}};
    for (const auto& kind : kinds) {
        for (int depth : {300, 1000, 20000}) {
            TestGame g;
            std::string script;
            for (int i = 0; i < depth; ++i) script += kind[0];
            script += "LETN N = N + 1";
            for (int i = 0; i < depth; ++i) script += kind[1];
            g.run(script, "Loc");
            if (depth < kMaxNesting) {
                EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
                EXPECT_EQ(Num(g, "N"), 1);
            } else {
                ASSERT_EQ(g.observer.errors.size(), 1u);
                EXPECT_EQ(g.lastError().rfind("StackOverflowException", 0), 0u) << g.lastError();
                EXPECT_FALSE(HasNum(g, "N"));
            }
            EXPECT_EQ(g.w().engine.runDepth, 0);
        }
    }
}

TEST(BranchRuns, ElseLinesEndWithTheEmptyLineOfTheirFinalChr13) {
    // The ELSE lines of IF and SELECT are collected with their final Chr(13),
    // so their run has one more, empty line: a RETURN's stop marker met
    // there is spent in the branch, and the run around it goes on. The THEN
    // and CASE lines have no such line: the marker stops the run around.
    struct Case {
        const char* script;
        bool goesOn;
    } cases[] = {
        {"IF 1 = 2 THEN\nBEEP\nELSE\nIFL 1 = 1 THEN RETURN\nEND IF\nLETN N = 1", true},
        {"IF 1 = 1 THEN\nIFL 1 = 1 THEN RETURN\nELSE\nBEEP\nEND IF\nLETN N = 1", false},
        {"IF 1 = 1 THEN\nIFL 1 = 1 THEN RETURN\nEND IF\nLETN N = 1", false},
        {"SELECT CASE 2\nCASE 1\nBEEP\nELSE\nIFL 1 = 1 THEN RETURN\nEND SELECT\nLETN N = 1", true},
        {"SELECT CASE 1\nCASE 1\nIFL 1 = 1 THEN RETURN\nEND SELECT\nLETN N = 1", false},
        {"SELECT CASE 1\nCASE 1\nIFL 1 = 1 THEN RETURN\nCASE 2\nEND SELECT\nLETN N = 1", false},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.run(c.script, "Loc");
        EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
        EXPECT_EQ(HasNum(g, "N"), c.goesOn) << c.script;
    }
}

TEST(BranchRuns, ReturnFromNestedBodiesOfARecursiveFunction) {
    TestGame g;
    // RETURN three bodies deep, in a function that calls itself with an
    // argument its operand keeps from call to call: F(N) = 2 N + 1.
    AddMethod(g, "F", 1, "N",
              "IF N > -1 THEN\nIF 1 = 1 THEN\nIFL N > 0 THEN RETURN F(N - 1) + 2\nEND IF\nEND IF\nRETURN 1");
    g.run("LETN A = F(10)\nLETN B = F(0) + F(2)\nLETN C = 1");
    EXPECT_EQ(Num(g, "A"), 21);
    EXPECT_EQ(Num(g, "B"), 6);
    EXPECT_EQ(Num(g, "C"), 1);
    EXPECT_EQ(g.w().engine.DeathLoc, "");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(BranchRuns, AFunctionRunsItsScriptAsItIsNow) {
    TestGame g;
    AddMethod(g, "F", 1, "X", "RETURN X + 1");
    g.run("LETN A = F(1)");
    g.game.Methods.back()->Script = Script("RETURN X * 10");
    g.game.Methods.back()->Name = "G";
    g.run("LETN B = G(2)\nLETN C = F(1)");
    EXPECT_EQ(Num(g, "A"), 2);
    EXPECT_EQ(Num(g, "B"), 20);
    EXPECT_FALSE(HasNum(g, "C"));  // no F any more: F(1) is an unknown function
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "Unknown integer function.");
}

TEST(BranchRuns, AMethodThatBecomesAFunctionRunsUnderItsNewKind) {
    TestGame g;
    AddMethod(g, "F", 0, "X", "LETN A = 1/X");
    g.run("F 1");
    g.game.Methods.back()->ReturnType = 1;
    g.run("LETN B = f(0)");  // written in another case: the same name
    EXPECT_EQ(Num(g, "A"), 1);
    EXPECT_EQ(OnlyError(g), "F Function | " + Script("LETN A = 1/X") + " | Division by zero.");
}
