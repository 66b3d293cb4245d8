// Numeric expressions, operands and built-in numeric functions, string
// expressions and the argument splitting.
#include <cmath>

#include "script/Arguments.h"
#include "ScriptTestSupport.h"

using namespace kl;
using namespace kl::test;

namespace {

// The value of a numeric expression, written to R by LETN.
double Eval(TestGame& g, const std::string& expression) {
    // The value takes the whole path of a script line and is read back from R. In a game used for
    // several calls, a line that fails before its assignment leaves R as the call before set it.
    g.run("LETN R = " + expression);
    // The odd number stands for an R that was never written, so a failed evaluation can't pass for
    // a result of 0.
    return Num(g, "R").value_or(-12345);
}

// Operators have no precedence: 2+3*4 is (2+3)*4 = 20, and only parentheses change the order. An
// empty operand counts as 0, so -5 is 0-5, 5+ is 5+0, and 2*-3 is (2*0)-3 = -3.
TEST(Math, FoldsFromTheLeftThroughTheNumberText) {
    struct Case {
        const char* expression;
        double want;
    } cases[] = {
        {"2+3*4", 20}, {"2*3+4", 10}, {"10-2-3", 5}, {"7/2", 3.5}, {"-5", -5}, {"-X", -4},
        {"2*-3", -3},  // (2*0)-3
        {"(1+2)*3", 9}, {"1 + 2", 3}, {"5+", 5}, {"0/5", 0}, {"", 0}, {"0.1+0.2", 0.3},
        {"1/3*3", 1},  // 0.333333333333333 read back, times 3, is 0.999999999999999
        {"X*X-1", 15}, {"((2+3)*(1+1))", 10}, {"  7 ", 7}, {"1e3+1", 1001},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.w().engine.vars->numvars.Set("X", 4);
        double got = Eval(g, c.expression);
        // The 1 in the table is not the value compared for this case. EXPECT_DOUBLE_EQ allows a
        // difference of four representable steps, and 0.999999999999999 lies about nine steps
        // below 1, so this check does tell the rounded text from an exact third.
        if (std::string(c.expression) == "1/3*3") EXPECT_DOUBLE_EQ(got, 0.999999999999999);
        else EXPECT_DOUBLE_EQ(got, c.want) << c.expression;
        EXPECT_TRUE(g.observer.errors.empty()) << c.expression;
    }
}

TEST(Math, DivisionByZeroIsReported) {
    TestGame g;
    g.run("LETN R = 1/0\nLETN S = 1", "Card 1, Open Card Event");
    // The statement is reported in its stored form, where the character 036 (octal) takes the
    // place of " = ". An octal escape ends after three digits, so the 1 that follows is the
    // dividend.
    EXPECT_EQ(OnlyError(g), "Card 1, Open Card Event | LETN R\0361/0 | Division by zero.");
    EXPECT_FALSE(HasNum(g, "R"));
    EXPECT_FALSE(HasNum(g, "S"));
    EXPECT_FALSE(g.game.Running);
}

// A line that runs again evaluates from its plan: it must give what its
// first run gave, and report what the first run would have reported.
TEST(Math, LinesRunAgainGiveWhatTheirFirstRunGave) {
    // The first script shows folding across passes, with A holding 2, 5 and 0. S becomes
    // ((0+2)*2)+2 = 6, then ((6+5)*2)+5 = 27, then ((27+0)*2)+0 = 54. The cases with DIM or RESET
    // inside the loop change the array after the line has already run once, so its second run must
    // look at the array afresh.
    struct Case {
        const char* script;
        std::optional<double> r;  // R at the end (none: no such variable)
        const char* error;        // statement | message, or "" for none
    } cases[] = {
        {"DIM A(3)\nLETN A(1) = 2\nLETN A(2) = 5\nFOR I=1 to 3\nLETN S = S + A(I) * 2 + A(I + 0)\nNEXT\nLETN R = S",
         54, ""},
        {"FOR I=1 to 3\nLETN R = 1 / 3 * 3\nNEXT", 0.999999999999999, ""},
        {"FOR I=1 to 3\nLETN R = 2.5 * 2 - 1\nNEXT", 4, ""},
        {"FOR I=1 to 3\nLETN Y = 2 - I\nLETN R = 6 / Y + 1\nNEXT", 7, "LETN R\0366 / Y + 1 | Division by zero."},
        {"DIM A(2)\nFOR I=1 to 3\nLETN R = A(I) + 1\nNEXT", 1, "LETN R\036A(I) + 1 | Array out of bounds."},
        {"DIM A(2)\nFOR I=1 to 2\nLETN R = A(2) + 1\nDIM A(1)\nNEXT", 1, "LETN R\036A(2) + 1 | Array out of bounds."},
        {"DIM A(2)\nFOR I=1 to 2\nLETN R = A(2) + 1\nRESET\nNEXT", std::nullopt, "A(2) | Unknown integer function."},
        {"DIM A(2)\nFOR I=1 to 3\nLETN A(I) = I\nLETN R = A(I)\nNEXT", 2, "LETN A(I)\036I | Array out of bounds."},
        {"DIM A(2)\nLETN A(1) = 4\nFOR I=1 to 3\nLETN R = A(A(1) - 3) * 1.5 + I\nNEXT", 9, ""},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.run(c.script, "Card 1, Open Card Event");
        if (*c.error) EXPECT_EQ(OnlyError(g), std::string("Card 1, Open Card Event | ") + c.error) << c.script;
        else EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
        // After an error, R still holds the value of the last pass that finished: 6 / 1 + 1 = 7
        // when the second pass divides by zero. RESET removes R as well, which is why that case
        // expects none.
        if (c.r) {
            // This has to be an ASSERT, since the next line dereferences the optional. A failure
            // leaves the whole test, so the remaining cases don't run.
            ASSERT_TRUE(Num(g, "R").has_value()) << c.script;
            EXPECT_DOUBLE_EQ(*Num(g, "R"), *c.r) << c.script;
        } else {
            EXPECT_FALSE(HasNum(g, "R")) << c.script;
        }
    }
}

// Some rules the table fixes: a leading number is read and the rest dropped (3abc is 3), angles
// are in degrees, halves round away from zero, VAL evaluates its text as an expression, and INSTR
// ignores case and counts from the start of the text even when given a later starting position.
TEST(GetVariable, RulesInOrder) {
    struct Case {
        const char* expression;
        double want;
    } cases[] = {
        {"3abc", 3}, {"0", 0}, {"SIN(90)", 1}, {"COS(180)", -1}, {"SQRT(16)", 4}, {"POW(2, 10)", 1024},
        {"VAL(\"2*3\")", 6}, {"val(\"2+\" + \"3\")", 5}, {"MAX(3, 7)", 7}, {"MIN(3, 7)", 3}, {"MAX(-2)", 0},
        {"ROUND(2.5)", 3}, {"ROUND(-2.5)", -3}, {"ROUND(2.4)", 2}, {"ABS(-3)", 3}, {"LEN(\"abc\")", 3},
        {"LEN(\"\")", 0}, {"ASC(\"A\")", 65}, {"INSTR(\"hello\", \"L\")", 3}, {"INSTR(4, \"hello\", \"l\")", 4},
        {"INSTR(\"hello\", \"z\")", 0}, {"COUNTFIELDS(\"a,b,c\", \",\")", 3}, {"TRUE", 1}, {"FALSE", 0},
        {"PI", 3.141592653589793}, {"SCREENCOUNT", 1}, {"SCREENDEPTH(1)", 32}, {"CURRENTCARD", 0},
        {"(2+3)", 5}, {"TICKS", 0}, {"MOUSEDOWN", 0}, {"SHIFTKEY", 0}, {"OPTIONKEY", 0},
        {"COMMANDKEY", 0}, {"CONTROLKEY", 0}, {"WINDOWWIDTH", 550}, {"WINDOWHEIGHT", 361},
        {"WINDOWLEFT", 0}, {"WINDOWTOP", 0}, {"MOUSEX", 0}, {"MOUSEY", 0}, {"PROMPTCANCELLED", 0},
    };
    for (const auto& c : cases) {
        TestGame g;
        // The tolerance is for the trigonometric functions, whose results need not be exact in
        // binary floating point.
        EXPECT_NEAR(Eval(g, c.expression), c.want, 1e-12) << c.expression;
        EXPECT_TRUE(g.observer.errors.empty()) << c.expression << ": " << g.lastError();
    }
    TestGame g;
    EXPECT_NEAR(Eval(g, "TAN(45)"), 1, 1e-12);
}

TEST(GetVariable, SystemState) {
    TestGame g;
    // These names all read 0 in the table of RulesInOrder, so the values set here show that the
    // current state is read. OPTIONKEY stays 0 to show that Shift is not taken for another
    // modifier.
    g.platform.window().setMousePosition({12, 34});
    g.platform.setMouseButtonDown(true);
    g.platform.setModifierDown(Platform::Modifier::Shift, true);
    g.platform.advanceTicks(90);
    g.w().card = 1;
    EXPECT_EQ(Eval(g, "MOUSEX"), 12);
    EXPECT_EQ(Eval(g, "MOUSEY"), 34);
    EXPECT_EQ(Eval(g, "mousedown"), 1);
    EXPECT_EQ(Eval(g, "SHIFTKEY"), 1);
    EXPECT_EQ(Eval(g, "OPTIONKEY"), 0);
    EXPECT_EQ(Eval(g, "TICKS"), 90);
    EXPECT_EQ(Eval(g, "CURRENTCARD"), 1);
}

TEST(GetVariable, VariablesHideNamesAndUnassignedOnesComeToBe) {
    TestGame g;
    // The assigned PI hides the constant, and names match in any letter case: 3 + 5 = 8.
    g.run("LETN PI = 3\nLETN Score = 5\nLETN R = pi + SCORE");
    EXPECT_EQ(Num(g, "R"), 8);
    EXPECT_EQ(Eval(g, "NEWVAR"), 0);
    EXPECT_TRUE(HasNum(g, "NEWVAR"));
    // A function name matched as a prefix: MAXSCORE is a MAX call, and the
    // unassigned name is not created; the prefix call's own operand is.
    EXPECT_EQ(Eval(g, "MAXSCORE"), 0);
    // Score is 5 by now, so the result of 0 also shows that the rest of the name was not read as
    // the operand SCORE.
    EXPECT_FALSE(HasNum(g, "MAXSCORE"));
    EXPECT_TRUE(HasNum(g, "MA"));
    EXPECT_FALSE(HasNum(g, "0"));
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST(GetVariable, RandomGivesWholeNumbersFromOneToN) {
    TestGame g;
    bool seen[7] = {};
    // With even, independent draws, the chance that 200 of them miss one of the six numbers is
    // below one in a hundred million million.
    for (int k = 0; k < 200; ++k) {
        double r = Eval(g, "RANDOM(6)");
        // The range must hold before r is used as an index: seen has seven places, and place 0
        // stays unused.
        ASSERT_TRUE(r >= 1 && r <= 6 && r == std::floor(r)) << r;
        seen[int(r)] = true;
    }
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(seen[k]) << k;
}

TEST(GetVariable, Arrays) {
    TestGame g;
    // The index 1.7 is cut to 1, not rounded to 2, and COUNTARRAY gives the size from DIM: 5 + 3 +
    // 10 = 18.
    g.run("DIM A(10)\nLETN A(2) = 5\nLETN A(1.7) = 3\nLETN R = A(2) + A(1) + COUNTARRAY(A)");
    EXPECT_EQ(Num(g, "R"), 18);
    // An array hides a function of the same name.
    g.run("DIM SQRT(3)\nLETN SQRT(3) = 7\nLETN S = SQRT(3)");
    EXPECT_EQ(Num(g, "S"), 7);
    EXPECT_TRUE(g.observer.errors.empty());
}

TEST(GetVariable, Errors) {
    // The statement reported differs by error. An unknown function or a bad screen, sprite or file
    // names just the operand, such as FOO(1), while an array error or too many PROMPT values shows
    // the whole assignment.
    struct Case {
        const char* script;
        const char* error;  // statement | message
    } cases[] = {
        {"LETN R = (2+3", "(2+3 | Unknown integer function."},
        {"LETN R = FOO(1)", "FOO(1) | Unknown integer function."},
        {"DIM A(2)\nLETN R = A(3)", "LETN R\036A(3) | Array out of bounds."},
        {"DIM A(0)\nLETN R = A(1)", "LETN R\036A(1) | Array out of bounds."},
        {"LETN R = COUNTARRAY(NOPE)", "LETN R\036COUNTARRAY(NOPE) | Tried to access uninitialized array."},
        {"LETN R = SCREENDEPTH(2)", "SCREENDEPTH(2) | Invalid screen number: 2"},
        {"LETN R = SPRITESTOUCHING(1, 2)", "SPRITESTOUCHING(1, 2) | Invalid sprite number: 1"},
        {"LETN R = SPRITETOUCHINGXY(101, 2, 3)", "SPRITETOUCHINGXY(101, 2, 3) | Invalid sprite number: 101"},
        {"LETN R = FILEDATALENGTH(\"/no/such/file\")", "FILEDATALENGTH(\"/no/such/file\") | Invalid file path: /no/such/file"},
        {"LETN R = PROMPT(\"x\", 1, 2)", "LETN R\036PROMPT(\"x\", 1, 2) | Too many values passed."},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.run(c.script, "Card 2, Mouse Up Event");
        EXPECT_EQ(OnlyError(g), std::string("Card 2, Mouse Up Event | ") + c.error) << c.script;
        // The expression fails before the assignment, so R must not come to be.
        EXPECT_FALSE(HasNum(g, "R")) << c.script;
    }
}

TEST(ProcessString, LiteralsAndOperands) {
    struct Case {
        const char* expression;
        const char* want;
    } cases[] = {
        {"\"ab\" + \"d\"", "abd"}, {"\"a\"\"b\"", "a\"b"}, {"", ""}, {"\"open", ""}, {"A$ + \"!\"", "hi!"},
        {"A$+A$", "hihi"}, {"STR$(1+2) + \"x\"", "3x"}, {"MID$(\"a\" + \"bc\", 2, 1)", "b"},
        {"\"x\" + a$", "xhi"},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.w().engine.vars->strvars.Set("A$", "hi");
        g.run(std::string("LETS R$ = ") + c.expression);
        // Text gives an optional, so the cases that want empty text also require that R$ was
        // assigned. An unclosed literal gives empty text and no error.
        EXPECT_EQ(Text(g, "R$"), c.want) << c.expression;
        EXPECT_TRUE(g.observer.errors.empty()) << c.expression << ": " << g.lastError();
    }
}

// A call that runs again sees the values of its arguments as they are now,
// also when it is reached again while its own arguments are evaluated.
TEST(BuiltinCalls, EvaluateTheirArgumentsAnewEachTime) {
    TestGame g;
    // Each level adds the length of a two-character text, such as "2" and "c" for N = 3, to the
    // result for N - 1. The hex escape is the same character as 036 and takes in every hex digit
    // after it, so the next letter must not be one of A to F.
    AddMethod(g, "Twice", 1, "N", "IFL N > 0 THEN LETN N\x1eLEN(STR$(N - 1) + MID$(\"abc\", N, 1)) + Twice(N - 1)\nRETURN N");
    g.run("LETS S$ = \"\"\n"
          "FOR I = 1 TO 3\n"
          "LETS S$ = S$ + STR$(I * 2) + MID$(\"xyz\", I, 1) + \",\"\n"
          "NEXT\n"
          "LETN R = Twice(3)\n"
          "LETN A = ASC(MID$(S$, 2, 1)) + LEN(UPPERCASE$(S$))");
    EXPECT_EQ(Text(g, "S$"), "2x,4y,6z,");
    EXPECT_EQ(Num(g, "R"), 6);  // 2 + 2 + 2 + 0
    // The second character of S$ is x, code 120, and the text is nine characters long.
    EXPECT_EQ(Num(g, "A"), 120 + 9);
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

// LETS S$ = S$ + "..." as any other string expression: a new variable
// starts from the empty text, letter case does not matter, and a string
// function of the same name does not hide the variable.
TEST(ProcessString, ExtendingAVariableByALiteral) {
    // In the third script, extending T$ afterwards must leave S$ alone. In the last, UPARROW$ was
    // never assigned, so the right side still calls the function and its character comes before
    // the u; ESCKEY$ is assigned first and hides its function.
    struct Case {
        const char* script;
        const char* name;
        const char* want;
    } cases[] = {
        {"LETS S$ = S$ + \"a\"\nLETS S$ = S$ + \"b\"", "S$", "ab"},
        {"LETS S$ = \"x\"\nLETS S$ = s$ + \"y\"\nLETS s$ = S$ +\"z\"", "S$", "xyz"},
        {"LETS T$ = \"q\"\nLETS S$ = T$ + \"r\"\nLETS T$ = T$ + \"\"", "S$", "qr"},
        {"LETS ESCKEY$ = \"e\"\nLETS ESCKEY$ = ESCKEY$ + \"k\"", "ESCKEY$", "ek"},
        {"LETS UPARROW$ = UPARROW$ + \"u\"", "UPARROW$", "\x1eu"},
    };
    for (const auto& c : cases) {
        TestGame g;
        g.run(c.script);
        EXPECT_EQ(Text(g, c.name), c.want) << c.script;
        EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
    }
}

TEST(ProcessString, UnbalancedParenthesesAreReported) {
    // A parenthesis inside a literal counts here too, so LEFT$("(", 1) is reported as unclosed.
    for (const char* e : {"MID$(\"abc\", 2", "LEFT$(\"(\", 1)"}) {
        TestGame g;
        g.run(std::string("LETS R$ = ") + e, "L");
        EXPECT_EQ(OnlyError(g), std::string("L | LETS R$\036") + e + " | Missing closing parenthesis.") << e;
        EXPECT_EQ(Text(g, "R$"), std::nullopt);
    }
}

// The text begins after a call's opening parenthesis, and the closing one stays on the last
// argument. Commas inside quotes or nested parentheses don't split, a quoted parenthesis opens no
// nesting, and spaces are kept.
TEST(Arguments, BreakUpByComma) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"1,2)", {"1", "2)"}},
        {"\"a,b\", 2)", {"\"a,b\"", " 2"}},
        {"MAX(1,2), 3", {"MAX(1,2)", " 3"}},
        {"   ", {}},
        {"5)", {"5)"}},
        {"\"(\",1", {"\"(\"", "1"}},
    };
    for (const auto& c : cases) {
        ArgumentSet a = GameMethods::BreakUpByComma(c.text);
        // Arguments are numbered from 1, so the element at index 0 is skipped.
        std::vector<std::string> got(a.Arguments.begin() + 1, a.Arguments.end());
        EXPECT_EQ(got, c.want) << c.text;
    }
    // Empty text still counts as one unit, whereas blank text split by comma gives no arguments.
    ArgumentSet u = GameMethods::BreakUpByUnit("");
    EXPECT_EQ(u.Count(), 1u);
    EXPECT_EQ(GameMethods::BreakUpByUnit(" a\037 b").Arg(2), " b");
    EXPECT_TRUE(IsStringExpression("MID$(A$, 2, 1)"));
    // The outer function decides the kind: LEN takes a string but gives a number.
    EXPECT_FALSE(IsStringExpression("LEN(A$)"));
    EXPECT_TRUE(IsStringExpression("\"x\""));
}

}  // namespace
