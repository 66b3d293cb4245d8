// GetStringVariable: called directly with one operand, as ProcessString calls
// it, and inside whole string expressions and scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/StringFunctions.h"
#include "presentation/GameEnd.h"
#include "automation/EventScript.h"
#include "script/Method.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;
using kl::test::TestGame;

namespace {

// Checks string operands at two levels: one operand handed to GetStringVariable, and whole
// expressions handed to ProcessString or run inside scripts. Both use the same game, so variables,
// user functions, the platform clock and the collected errors are shared within a test. A reported
// error stops the game, and a stopped game yields empty text from then on, which is why tests that
// provoke several errors build a new game for each. Variables are looked up before functions, and
// several tests depend on that order.
class StringFunctions : public ::testing::Test {
protected:
    // Error reports quote these two values, and onlyError lets a test compare them exactly.
    StringFunctions() {
        w().engine.ScriptLocation = "Card 1, Open Card Event";
        w().engine.ScriptLine = "PRINT the line";
    }
    GameWindow& w() { return g.w(); }
    // Takes a single operand. A joined expression such as "A$ + B$" belongs in expr below.
    std::string eval(const std::string& operand) { return w().GetStringVariable(operand); }
    std::string expr(const std::string& expression) { return w().ProcessString(expression); }
    // Return type 2 is a string function and 1 a numeric one. Functions are appended, so when two
    // share a name the earlier one is met first.
    void addStringFunction(const std::string& name, const std::string& params, const std::string& body,
                           int returnType = 2) {
        auto m = std::make_shared<KLMethod>();
        m->Name = name;
        m->Parameters = params;
        m->Script = test::Script(body);
        m->ReturnType = returnType;
        g.game.Methods.push_back(m);
    }
    // The one error reported, as location | statement | message.
    std::string onlyError() const {
        // With no error or several, the count is returned as text, so a failed comparison shows
        // how many there were.
        if (g.observer.errors.size() != 1) return "errors: " + std::to_string(g.observer.errors.size());
        const auto& e = g.observer.errors[0];
        return e.location + " | " + e.statement + " | " + e.message;
    }
    TestGame g;
};

TEST_F(StringFunctions, NumbersAndCharacters) {
    struct Case {
        const char* operand;
        std::string want;
    } cases[] = {
        {"STR$(3)", "3"},
        {"STR$(-3)", "-3"},
        {"STR$(0.25)", "0.25"},
        {"STR$(0)", "0"},
        {"STR$(2147483648)", "2147483648"},  // beyond 32 bits: the general form
        {"str$(42)", "42"},
        {"  STR$(7)  ", "7"},
        {"CHR$(65)", "A"},
        {"CHR$(65.9)", "A"},
        {"CHR$(13)", "\r"},
        {"CHR$(233)", "\xC3\xA9"},
        {"CHR$(-1)", ""},
        {"UPARROW$", "\x1e"},
        {"DOWNARROW$", "\x1f"},
        {"LEFTARROW$", "\x1c"},
        {"RIGHTARROW$", "\x1d"},
        {"ESCKEY$", "\x1b"},
        {"uparrow$()", "\x1e"},  // a prefix match: anything after the name is ignored
    };
    // Numbers are cut to whole character codes, so 65.9 is still "A". Code 233 comes back as the
    // two UTF-8 bytes C3 A9, and a negative code gives empty text instead of an error.
    for (const auto& c : cases) EXPECT_EQ(eval(c.operand), c.want) << c.operand;
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST_F(StringFunctions, KeyValuesAreWhatTheKeyEventsStore) {
    w().ChangeCard(1);
    for (auto [function, key] : {std::pair{"UPARROW$", "up"}, {"DOWNARROW$", "down"}, {"LEFTARROW$", "left"},
                                 {"RIGHTARROW$", "right"}, {"ESCKEY$", "escape"}}) {
        // The key press stores its character in KEY$, so a script can compare KEY$ with UPARROW$
        // and the like. If either side changed alone, such comparisons would stop matching.
        w().onKeyDown(KeyText(key));
        EXPECT_EQ(eval("KEY$"), eval(function)) << function;
    }
}

TEST_F(StringFunctions, GoodStrGivesWholeNumbersAsDigits) {
    struct Case {
        double value;
        std::string want;
    } cases[] = {
        {42, "42"},          {-7, "-7"},
        {3.0, "3"},          {0, "0"},
        {-0.0, "0"},         {2.5, "2.5"},
        {0.1 + 0.2, "0.3"},  {2147483647, "2147483647"},
        {-2147483648.0, "-2147483648"}, {2147483648.0, "2147483648"},
        {-2147483649.0, "-2147483649"}, {1e20, "1e+20"},
        {std::nan(""), "NaN"},
    };
    // Whole values print without a decimal point on both sides of the 32-bit limits, and negative
    // zero loses its sign. The sum 0.1 + 0.2 is slightly more than 0.3 as a double, so "0.3" shows
    // that the output is rounded to fewer digits than the value holds.
    for (const auto& c : cases) EXPECT_EQ(GameMethods::GoodStr(c.value), c.want) << c.value;
}

TEST_F(StringFunctions, FixedNamesMatchTheWholeOperand) {
    w().win.setTitle("My Game");
    EXPECT_EQ(eval("WINDOWTITLE$"), "My Game");
    EXPECT_EQ(eval("windowtitle$"), "My Game");
    // The headless clock starts at 9:00 on this date, which makes the expected texts fixed.
    EXPECT_EQ(eval("LONGDATE$"), "Monday, January 1, 2001");
    EXPECT_EQ(eval("SHORTDATE$"), "1/1/01");
    EXPECT_EQ(eval("LONGTIME$"), "9:00:00 AM");
    EXPECT_EQ(eval("SHORTTIME$"), "9:00 AM");
    // Ticks run at 60 to the second. This moves the clock on by one day, 4 hours, 5 minutes and 6
    // seconds, from 9:00:00 AM to 1:05:06 PM on the next day, and so covers the change of date and
    // the step from AM to PM.
    g.platform.advanceTicks(60LL * (86400 + 4 * 3600 + 5 * 60 + 6));
    EXPECT_EQ(eval("LONGDATE$"), "Tuesday, January 2, 2001");
    EXPECT_EQ(eval("LONGTIME$"), "1:05:06 PM");
    EXPECT_EQ(eval("SHORTTIME$"), "1:05 PM");
    EXPECT_TRUE(g.observer.errors.empty());
    // Not the whole operand: an unassigned string variable, silently empty.
    EXPECT_EQ(eval("LONGDATE$X$"), "");
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST_F(StringFunctions, FontNamesCountFromOne) {
    auto fonts = g.platform.fontNames();
    // Two fonts at least, so that the first and the last checked below are different entries.
    ASSERT_GE(fonts.size(), 2u);
    EXPECT_EQ(eval("FONTNAME$(1)"), fonts[0]);
    // The count itself is the highest valid number, because numbering starts at 1.
    EXPECT_EQ(eval("FONTNAME$(" + std::to_string(fonts.size()) + ")"), fonts.back());
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST_F(StringFunctions, FontNumberOutsideTheListIsReported) {
    for (std::string n : {"0", "-2", "99999"}) {
        // Each number gets its own game: the first error stops the game, and a stopped one would
        // report nothing for the next number.
        TestGame fresh;
        fresh.w().engine.ScriptLocation = "Here";
        EXPECT_EQ(fresh.w().GetStringVariable("FONTNAME$(" + n + ")"), "");
        ASSERT_EQ(fresh.observer.errors.size(), 1u);
        EXPECT_EQ(fresh.observer.errors[0].message, "Invalid font number: " + n);
        EXPECT_EQ(fresh.observer.errors[0].statement, "FONTNAME$(" + n + ")");
        EXPECT_EQ(fresh.observer.errors[0].location, "Here");
        EXPECT_FALSE(fresh.game.Running);
        // The report does more than clear Running: it also asks the platform to quit.
        EXPECT_TRUE(fresh.platform.quitRequested());
    }
}

TEST_F(StringFunctions, VariablesComeFirst) {
    w().SetStringVariable("Name$", "Ada");
    // Stored as "Name$" but found as "NAME$": the lookup ignores case and, in the next check,
    // surrounding spaces.
    EXPECT_EQ(eval("NAME$"), "Ada");
    EXPECT_EQ(eval(" name$ "), "Ada");
    EXPECT_EQ(eval("Other$"), "");  // unassigned: empty, no error
    EXPECT_EQ(eval("STR$"), "0");   // the function, with an empty argument
    w().SetStringVariable("Other$", "later");
    // The same operand gave empty text above, so the earlier miss was not remembered.
    EXPECT_EQ(eval("Other$"), "later");
    w().SetStringVariable("STR$", "hidden");
    EXPECT_EQ(eval("STR$"), "hidden");  // the variable hides the function
    EXPECT_EQ(eval("STR$(5)"), "5");    // but not a call of it
    // Functions without arguments are hidden by a variable of the same name too, whatever the case
    // of the letters.
    w().SetStringVariable("UPARROW$", "up");
    EXPECT_EQ(eval("UpArrow$"), "up");
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST_F(StringFunctions, UnknownCallIsReportedWithTheOperand) {
    EXPECT_EQ(eval(" NOSUCH$(1) "), "");
    // The statement is the operand with its outer spaces trimmed.
    EXPECT_EQ(onlyError(), "Card 1, Open Card Event | NOSUCH$(1) | Unknown string function.");
    EXPECT_FALSE(g.game.Running);
}

TEST_F(StringFunctions, NumericNameIsTheWrongType) {
    EXPECT_EQ(eval("A "), "");
    // Unlike an unknown call, a name without the $ is reported with the whole script line as its
    // statement, while the message names the trimmed operand.
    EXPECT_EQ(onlyError(), "Card 1, Open Card Event | PRINT the line | \"A\" is wrong type (needs to be a string).");
}

TEST_F(StringFunctions, FunctionsOfOtherSubsystemsAreRecognisedInOrder) {
    // The prefix is theirs and nothing later takes it: the socket function
    // answers for itself, here about its empty socket position. (The file
    // and prompt functions have tests of their own.)
    for (const char* op : {"SOCKETLISTEN$(1, 80)"}) {
        TestGame fresh;
        EXPECT_EQ(fresh.w().GetStringVariable(op), "") << op;
        ASSERT_EQ(fresh.observer.errors.size(), 1u) << op;
        EXPECT_EQ(fresh.observer.errors[0].message, "Tried to access uninitialized socket ID \"1\".") << op;
        EXPECT_EQ(fresh.observer.errors[0].statement, op);
    }
}

TEST_F(StringFunctions, StoppedGameGivesEmptyText) {
    // Stopping the game by hand, without an error, leaves the list empty, so the last check can
    // show that the bad font number adds nothing to it.
    g.game.Running = false;
    EXPECT_EQ(eval("STR$(5)"), "");
    EXPECT_EQ(eval("CHR$(65)"), "");
    EXPECT_EQ(eval("FONTNAME$(0)"), "");  // no report once the game has stopped
    EXPECT_TRUE(g.observer.errors.empty());
}

// ---- in expressions and scripts ----

TEST_F(StringFunctions, EveryBuiltInWithItsArguments) {
    // The cases use these by name. REPLACEALL$ with UPPERCASE$(V$), for one, puts DASH in place of
    // both "x" and "X", since the search ignores case: "axbXc" becomes "aDASHbDASHc".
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
    // Expressions go through ProcessString here, so arguments are computed first: 64 + 1 reaches
    // CHR$ as 65, and 2147483647 + 1 does not wrap round.
    for (const auto& c : cases) EXPECT_EQ(expr(c.expression), c.want) << c.expression;
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST_F(StringFunctions, AnErrorInAnArgumentIsReportedOnce) {
    // The inner call stops the game, so MID$ and the joining that follow give empty text and add
    // no second error.
    EXPECT_EQ(expr("MID$(NOSUCH$(1), 2) + \"x\""), "");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "Unknown string function.");
    EXPECT_EQ(g.observer.errors[0].statement, "NOSUCH$(1)");
}

TEST_F(StringFunctions, AFontNumberFromAnExpressionIsReportedAsAWholeNumber) {
    // The report shows the number after its fraction is cut off, 0 and not 0.5.
    EXPECT_EQ(expr("FONTNAME$(0.5)"), "");
    EXPECT_EQ(g.lastError(), "Invalid font number: 0");
}

TEST_F(StringFunctions, UserStringFunctions) {
    addStringFunction("GREET", "N$", "RETURN \"Hello \" + N$");
    addStringFunction("NAMED", "", "RETURN \"plain\"");
    addStringFunction("TWICE", "X$", "RETURN X$ + X$", 1);  // a numeric function of the name is skipped
    addStringFunction("TWICE", "X$", "RETURN X$ + X$");
    EXPECT_EQ(expr("GREET(\"Bob\") + \"!\""), "Hello Bob!");
    // The argument is evaluated before the call, so N$ is already "Ada" inside the function.
    EXPECT_EQ(expr("greet(MID$(\"xAda\", 2))"), "Hello Ada");
    EXPECT_EQ(expr("NAMED"), "plain");  // without parentheses: no arguments
    EXPECT_EQ(expr("TWICE(\"ab\")"), "abab");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    // Added after the calls above, because the bare name means the variable from now on.
    w().SetStringVariable("GREET", "the variable");
    EXPECT_EQ(expr("GREET"), "the variable");  // a variable comes before a function
}

TEST_F(StringFunctions, InScripts) {
    // MID$ takes three characters from the second, "itc", and LEN adds "7"; the script returns the
    // upper-case form while B$ keeps "itc7".
    Variant r = g.run("LETS A$ = \"Kitchen\"\nLETS B$ = MID$(A$, 2, 3) + STR$(LEN(A$))\nRETURN UPPERCASE$(B$)");
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << g.lastError();
    EXPECT_EQ(std::get<std::string>(r), "ITC7");
    EXPECT_EQ(*w().engine.vars->strvars.Find("b$"), "itc7");
}

TEST_F(StringFunctions, AFunctionTakesItsTextBeforeItsNumbersChangeIt) {
    // CHANGE rewrites A$ while MID$'s start or length is being evaluated.
    addStringFunction("CHANGE", "", "LETS A$ = \"zzzzzz\"\nRETURN 2", 1);
    // MID$ must keep the text it read first. CHANGE returns 2, so B$ is three characters from
    // position 2 of "abcdef", "bcd", although A$ is "zzzzzz" by then. A$ is set back before each
    // further call.
    g.run("LETS A$ = \"abcdef\"\nLETS B$ = MID$(A$, CHANGE, 3)\n"
          "LETS A$ = \"abcdef\"\nLETS C$ = MID$(A$, 2, CHANGE)\n"
          "LETS A$ = \"abcdef\"\nLETS D$ = MID$(A$, CHANGE)\n"
          "LETS E$ = MID$(A$, 2, 2) + UPPERCASE$(A$) + STR$(LEN(A$)) + STR$(ASC(A$))");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_EQ(*w().engine.vars->strvars.Find("b$"), "bcd");
    EXPECT_EQ(*w().engine.vars->strvars.Find("c$"), "bc");
    EXPECT_EQ(*w().engine.vars->strvars.Find("d$"), "bcdef");
    // E$ reads A$ after the last CHANGE, which proves that the rewrite did reach the caller's
    // variable: "zz", then "ZZZZZZ", the length 6 and the character code 122 of z.
    EXPECT_EQ(*w().engine.vars->strvars.Find("e$"), "zzZZZZZZ6122");
}

TEST_F(StringFunctions, ANumericVariableInAStringExpressionIsTheWrongType) {
    // The assignment of the number succeeds; the one error comes from joining A to a string on the
    // second line.
    g.run("LETN A = 5\nLETS B$ = \"x\" + A", "Card 1, Open Card Event");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "\"A\" is wrong type (needs to be a string).");
    EXPECT_EQ(g.observer.errors[0].location, "Card 1, Open Card Event");
}

}  // namespace
