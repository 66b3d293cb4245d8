// The string functions inside whole string expressions and scripts: their
// arguments are evaluated as string and numeric expressions.
#include <gtest/gtest.h>

#include "script/Method.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;
using kl::test::TestGame;

namespace {

// Evaluates whole string expressions through ProcessString, and short scripts through the test
// game, checking both the resulting text and the errors the observer collected. The fixture sets a
// script location and line before each test, and user functions are added straight to the game's
// method list. Variables and functions live in the one game of the fixture, so what a test sets up
// early stays visible to its later expressions.
class StringExpressions : public ::testing::Test {
protected:
    StringExpressions() {
        w().ScriptLocation = "Test";
        w().ScriptLine = "the line";
    }
    GameWindow& w() { return g.w(); }
    std::string eval(const std::string& expression) { return w().ProcessString(expression); }
    // Adds a script function to the end of the game's method list. Return type 2 makes it a string
    // function; the tests pass 1 for a numeric one, which a string expression passes over.
    void addStringFunction(const std::string& name, const std::string& params, const std::string& body,
                           int returnType = 2) {
        auto m = std::make_shared<KLMethod>();
        m->Name = name;
        m->Parameters = params;
        m->Script = test::Script(body);
        m->ReturnType = returnType;
        g.game.Methods.push_back(m);
    }
    TestGame g;
};

TEST_F(StringExpressions, EveryBuiltInWithItsArguments) {
    // These variables feed the cases that pass names instead of literals: MID$(K$, N, N + 1)
    // becomes MID$("Kitchen", 2, 3), which is "itc".
    w().SetStringVariable("T$", "a,b,c");
    w().SetStringVariable("S$", ",");
    w().SetVariable("N", 2);
    w().SetStringVariable("V$", "dash");
    w().SetStringVariable("K$", "Kitchen");
    struct Case {
        const char* expression;
        std::string want;
    } cases[] = {
        {"STR$(1/4)", "0.25"},
        {"STR$(2 * 21)", "42"},
        {"STR$(0 - 3)", "-3"},
        {"STR$(2147483647 + 1)", "2147483648"},
        {"CHR$(64 + 1)", "A"},
        {"CHR$(65.9)", "A"},
        {"MID$(\"Kitchen\", 2)", "itchen"},
        {"MID$(\"Kitchen\", 2, 3)", "itc"},
        {"MID$(\"Kitchen\", 9, 2)", ""},
        {"MID$(K$, N, N + 1)", "itc"},
        {"MID$(K$, 0, 3)", "Kit"},            // a start below 1 is start 1
        {"MID$(K$)", ""},                     // a missing start and length read as 0
        {"MID$(K$, 2, 3, 99)", "itc"},        // an extra argument is not read
        {"MID$(UPPERCASE$(K$), 2, 2)", "IT"},
        {"LOWERCASE$(\"MiXeD \" + K$)", "mixed kitchen"},
        {"UPPERCASE$(K$ + \"!\")", "KITCHEN!"},
        {"TITLECASE$(\"the OLD mill\")", "The Old Mill"},
        {"TRIM$(\"  a b  \")", "a b"},
        {"LTRIM$(\"  a b  \") + \"|\"", "a b  |"},
        {"\"|\" + RTRIM$(\"  a b  \")", "|  a b"},
        {"NTHFIELD$(\"a,b,c\", \",\", 2)", "b"},
        {"NTHFIELD$(\"a,b,c\", \",\", 4)", ""},
        {"NTHFIELD$(T$, S$, N)", "b"},
        {"NTHFIELD$(\"oneXtwo\", \"x\", 2)", "two"},
        {"REPLACE$(\"aXbXc\", \"X\", \"-\")", "a-bXc"},
        {"REPLACEALL$(\"aXbXc\", \"X\", \"-\")", "a-b-c"},
        {"REPLACEALL$(\"axbXc\", \"X\", UPPERCASE$(V$))", "aDASHbDASHc"},
        {"REPLACE$(\"abc\")", "abc"},         // a missing find replaces nothing
        {"UPARROW$ + DOWNARROW$ + LEFTARROW$ + RIGHTARROW$ + ESCKEY$", "\x1e\x1f\x1c\x1d\x1b"},
        {"FONTNAME$(3 - 2)", g.platform.fontNames()[0]},
        {"\"<\" + MID$(\"a+b\", 2, 1) + \">\"", "<+>"},
    };
    // The cases share one game, so a reported error in one of them would also show in the check
    // below.
    for (const auto& c : cases) EXPECT_EQ(eval(c.expression), c.want) << c.expression;
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST_F(StringExpressions, AnErrorInAnArgumentIsReportedOnce) {
    // The failure empties the entire expression: the "x" that would be appended is lost as well.
    EXPECT_EQ(eval("MID$(NOSUCH$(1), 2) + \"x\""), "");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "Unknown string function.");
    // The statement names the inner call that failed, not the MID$ around it.
    EXPECT_EQ(g.observer.errors[0].statement, "NOSUCH$(1)");
}

TEST_F(StringExpressions, AFontNumberFromAnExpressionIsReportedAsAWholeNumber) {
    // The fraction is cut off before the range check, so 0.5 becomes 0, and font numbers start at
    // 1.
    EXPECT_EQ(eval("FONTNAME$(0.5)"), "");
    EXPECT_EQ(g.lastError(), "Invalid font number: 0");
}

TEST_F(StringExpressions, UserStringFunctions) {
    addStringFunction("GREET", "N$", "RETURN \"Hello \" + N$");
    addStringFunction("NAMED", "", "RETURN \"plain\"");
    addStringFunction("TWICE", "X$", "RETURN X$ + X$", 1);  // a numeric function of the name is skipped
    addStringFunction("TWICE", "X$", "RETURN X$ + X$");
    EXPECT_EQ(eval("GREET(\"Bob\") + \"!\""), "Hello Bob!");
    // Function names ignore case, and the argument is itself an expression: MID$ gives "Ada"
    // before the function body runs.
    EXPECT_EQ(eval("greet(MID$(\"xAda\", 2))"), "Hello Ada");
    EXPECT_EQ(eval("NAMED"), "plain");  // without parentheses: no arguments
    EXPECT_EQ(eval("TWICE(\"ab\")"), "abab");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    // Set last on purpose: from here on the bare name finds this variable, so the function calls
    // have to be checked above.
    w().SetStringVariable("GREET", "the variable");
    EXPECT_EQ(eval("GREET"), "the variable");  // a variable comes before a function
}

TEST_F(StringExpressions, InScripts) {
    // B$ is "itc" from MID$ plus "7", the length of Kitchen, and the returned value is its
    // upper-case form.
    Variant r = g.run("LETS A$ := \"Kitchen\"\nLETS B$ := MID$(A$, 2, 3) + STR$(LEN(A$))\nRETURN UPPERCASE$(B$)");
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << g.lastError();
    EXPECT_EQ(std::get<std::string>(r), "ITC7");
    // The script assigned B$, yet the lower-case name finds it, so the store ignores case. It also
    // still holds "itc7", since UPPERCASE$ works on a copy.
    EXPECT_EQ(*w().vars->strvars.Find("b$"), "itc7");
}

TEST_F(StringExpressions, ANumericVariableInAStringExpressionIsTheWrongType) {
    // The second argument of run is the location that the error report has to carry.
    g.run("LETN A := 5\nLETS B$ := \"x\" + A", "Card 1, Open Card Event");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "\"A\" is wrong type (needs to be a string).");
    EXPECT_EQ(g.observer.errors[0].location, "Card 1, Open Card Event");
}

}  // namespace
