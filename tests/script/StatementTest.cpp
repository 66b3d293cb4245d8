// The execution frame and the statements of the engine: variables, blocks,
// loops, the timer block, methods and RETURN, and their error reports.
#include "presentation/GameEnd.h"
#include "presentation/Sprite.h"
#include "script/Limits.h"
#include "script/Nesting.h"
#include "ScriptTestSupport.h"

using namespace kl;
using namespace kl::test;

namespace {

TEST(ExecuteScript, LinesKeywordsAndMethodCalls) {
    TestGame g;
    EXPECT_TRUE(IsEmpty(g.run("")));
    // A value no run here would set, so the next check can tell that the empty script left it
    // alone.
    g.w().engine.ScriptLocation = "before";
    g.w().ExecuteScript("", "other");
    EXPECT_EQ(g.w().engine.ScriptLocation, "before");  // an empty script changes nothing
    // Keywords ignore case; an indented or empty line is skipped; so is the
    // empty line after a final Chr(13).
    g.run("letn A = 1\n  LETN A = 2\n\nLETN B = 3\n");
    // The indented line would have made A 2.
    EXPECT_EQ(Num(g, "A"), 1);
    EXPECT_EQ(Num(g, "B"), 3);
    EXPECT_TRUE(g.observer.errors.empty());
    // The location run() uses when the caller names none. It stays set after the script has ended.
    EXPECT_EQ(g.w().engine.ScriptLocation, "Test");
}

// Two methods share a name that differs only in case. The numeric function comes first in the
// list, but a statement passes over it and takes the one whose ReturnType is 0.
TEST(ExecuteScript, MethodCallsTakeTheFirstMethodWithoutResult) {
    TestGame g;
    AddMethod(g, "SHOW", 1, "X", "RETURN 99");
    AddMethod(g, "show", 0, "X", "LETN GOT = X * 10");
    g.run("SHOW 4");
    EXPECT_EQ(Num(g, "GOT"), 40);
    g.run("SHOW(3)");  // the argument text is "3)"
    // The stray closing parenthesis does not spoil the value: "3)" counts as 3, so GOT is 3 * 10.
    EXPECT_EQ(Num(g, "GOT"), 30);
    EXPECT_EQ(Num(g, "X"), 3);  // parameters stay set
    // The location is spelled as the method's own Name, not as the call wrote it, and the caller's
    // location is not put back afterwards.
    EXPECT_EQ(g.w().engine.ScriptLocation, "show Method");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(ExecuteScript, SyntaxErrors) {
    struct Case {
        const char* script;
        // Compared as the engine holds it, without passing through Script(): the " | " of FROB has
        // become the single separator character \037.
        const char* statement;
    } cases[] = {
        {"LETN A = 1\nNEXT", "NEXT"},
        {"END IF", "END IF"},
        {"ELSE", "ELSE"},
        {"FROB 1 | 2", "FROB 1\0372"},
        {"ON ERROR", "ON ERROR"},          // ON without TIMER: the method lookup
        {"SELECT X", "SELECT X"},          // SELECT without CASE
        {"ONLYFUNC 3", "ONLYFUNC 3"},      // a function is not callable as a statement
    };
    for (const auto& c : cases) {
        TestGame g;
        AddMethod(g, "ONLYFUNC", 1, "X", "RETURN X");
        // The line added after the failing one shows that an error ends the whole script and not
        // just its statement.
        g.run(std::string(c.script) + "\nLETN AFTER = 1", "Card 3, Mouse Down Event");
        EXPECT_EQ(OnlyError(g), std::string("Card 3, Mouse Down Event | ") + c.statement +
                                    " | Syntax error, or unknown command.");
        EXPECT_FALSE(HasNum(g, "AFTER"));
        EXPECT_FALSE(g.game.Running);
    }
}

TEST(ExecuteScript, ErrorAlertTextAndEnd) {
    TestGame g;
    // An ordinary end of the game would run this script. It is here to show that an error's end
    // does not.
    g.card(1).Scripts[kCardClose] = Script("LETN CLOSED = 1");
    g.run("BEEPX", "Card 3, Mouse Down Event");
    // The alert: its explanation names statement, location and message.
    std::string t;
    // The texts of the alerts are joined, so the search below does not depend on which alert or
    // which of its two fields holds the report.
    for (const Json& a : g.platform.transcript().ofType("alert")) t += a.value("message", "") + a.value("explanation", "");
    EXPECT_NE(t.find("Statement: BEEPX\rLocation: Card 3, Mouse Down Event\rError: Syntax error, or unknown command."),
              std::string::npos)
        << t;
    EXPECT_TRUE(g.platform.quitRequested());
    EXPECT_FALSE(HasNum(g, "CLOSED"));  // no close script after an error
}

TEST(ExecuteScript, StopMarker) {
    TestGame g;
    // DeathLoc names the location whose run is to stop. The run below is called "here", so the
    // match must ignore case, and a run that stops on the marker clears it.
    g.w().engine.DeathLoc = "Here";
    g.run("LETN A = 1", "here");
    EXPECT_FALSE(HasNum(g, "A"));
    EXPECT_EQ(g.w().engine.DeathLoc, "");
    // A RETURN outside a method leaves the marker: the next run of that
    // location stops before its first line.
    g.run("RETURN 3", "Loc");
    EXPECT_EQ(g.w().engine.DeathLoc, "Loc");
    g.run("LETN B = 1", "Loc");
    EXPECT_FALSE(HasNum(g, "B"));
    // The same script at the same location now runs, because the marker was spent by the run
    // before: one marker stops one run.
    g.run("LETN B = 1", "Loc");
    EXPECT_EQ(Num(g, "B"), 1);
}

TEST(Variables, LetDimAppendReset) {
    TestGame g;
    // DIM drops the fraction, so A(2.9) has 2 elements and the append makes a third: C = 3 + 7 =
    // 10. Had 2.9 been rounded up, A(3) would be 0 and C would be 4. Z starts with no element, so
    // its first append is Z(1).
    g.run("LETN Score = 5\nLETN R = SCORE\nLETS name$ = \"Ann\"\nLETS WINDOWTITLE$ = \"Title\"\n"
          "DIM A(2.9)\nAPPENDARRAY A | 7\nLETN C = COUNTARRAY(A) + A(3)\nDIM Z(0)\nAPPENDARRAY Z | 1\n"
          "LETN D = Z(1)\nDIM A(1000000)\nLETN E = COUNTARRAY(A)\nDIM A(1)\nLETN F = COUNTARRAY(A) + A(1)");
    EXPECT_EQ(Num(g, "R"), 5);
    EXPECT_EQ(Text(g, "NAME$"), "Ann");
    // WINDOWTITLE$ goes to the window and is not kept as a variable, which is why the lookup below
    // finds nothing.
    EXPECT_EQ(g.platform.window().title(), "Title");
    EXPECT_EQ(Text(g, "WINDOWTITLE$"), std::nullopt);
    EXPECT_EQ(Num(g, "C"), 10);
    EXPECT_EQ(Num(g, "D"), 1);
    EXPECT_EQ(Num(g, "E"), 1000000);
    // DIM on an existing array starts it again with zeros: a count of 1 plus an element of 0.
    EXPECT_EQ(Num(g, "F"), 1);
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    g.run("RESET");
    // The sizes are added up, so one check covers the text, number and array stores: a sum of 0
    // means that each is empty.
    EXPECT_EQ(g.w().engine.vars->numvars.size() + g.w().engine.vars->strvars.size() + g.w().engine.vars->numarrays.size(), 0u);
}

TEST(Variables, WindowCardAndSpriteNames) {
    TestGame g(3);
    // The parentheses decide where a value goes: windowleft() moves the window, while windowleft
    // without them is a script variable. The card number loses its fraction, so 3.5 goes to card
    // 3.
    g.run("LETN windowleft() = 40\nLETN WINDOWTOP() = 50\nLETN currentcard() = 3.5\nLETN windowleft = 7");
    EXPECT_EQ(g.platform.window().geometry().left, 40);
    EXPECT_EQ(g.platform.window().geometry().top, 50);
    EXPECT_EQ(g.w().card, 3);
    EXPECT_EQ(Num(g, "WINDOWLEFT"), 7);  // without parentheses: an ordinary variable
    auto s = std::make_shared<KLSprite>();
    // Sprite numbers index this list directly. 101 slots make 100 the highest number, in line with
    // the error cases below that refuse 0 and 101.
    g.w().sprites.GameSprites.resize(101);
    g.w().sprites.GameSprites[2] = s;
    // The second argument, 1, holds back the redraw: the change is only counted in screenchanges.
    // The position loses its fraction, so 30.7 becomes 30.
    g.run("LETN spritex(2, 1) = 30.7");
    EXPECT_EQ(g.w().drawing.screenchanges, 1);  // moved without a redraw
    g.run("LETN SPRITEY(2) = 9");
    EXPECT_EQ(s->x, 30);
    EXPECT_EQ(s->y, 9);
    EXPECT_TRUE(s->TimeToDraw);
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(Variables, Errors) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"DIM A$(3)", "String arrays not supported."},
        {"DIM A(1000001)", "Too many elements (maximum 1,000,000)."},
        {"DIM A(-1)", "Too few elements (minimum zero)."},
        {"APPENDARRAY NOPE | 1", "Tried to access uninitialized array."},
        {"DIM A(1)\nAPPENDARRAY A | 1 | 2", "Invalid number of arguments for this command."},
        {"DIM A(1)\nAPPENDARRAY A", "Invalid number of arguments for this command."},
        {"LETN NOPE(1) = 1", "Tried to access uninitialized array."},
        {"DIM A(2)\nLETN A(0) = 1", "Array out of bounds."},
        {"DIM A(2)\nLETN A(3) = 1", "Array out of bounds."},
        {"LETN currentcard() = 0.5", "Invalid card: 0.5"},
        {"LETN currentcard() = 3", "Invalid card: 3"},
        {"LETN spritex(0) = 1", "Invalid sprite number: 0"},
        {"LETN spritey(101) = 1", "Invalid sprite number: 101"},
        {"LETN spritex(5) = 1", "Tried to move a sprite that does not exist!"},
    };
    for (const auto& c : cases) {
        // Two cards, so that card 3 is just past the end. The message shows the number as the
        // script gave it: 0.5, not 0.
        TestGame g(2);
        g.run(std::string(c.script) + "\nLETN AFTER = 1", "Loc");
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.script;
        const auto& e = g.observer.errors[0];
        EXPECT_EQ(e.message, c.message) << c.script;
        EXPECT_EQ(e.location, "Loc");
        std::string script = Script(c.script);
        // The failing statement is the last line of each case. For a script of one line rfind
        // gives npos, and npos + 1 wraps to 0, so the whole script is taken.
        EXPECT_EQ(e.statement, script.substr(script.rfind('\r') + 1)) << c.script;
        EXPECT_FALSE(HasNum(g, "AFTER"));
    }
}

// R shows which lines ran; when unset it reads as 0 in an expression. Two matching CASE 2 branches
// both run, giving 1 + 10 = 11. With two ELSE lines in an IF, a true condition ends with R = 2 and
// a false one with 3. In the FOR case, I = 1 adds 1, I = 2 matches nothing and I = 3 adds 100,
// which makes 101.
TEST(Conditionals, IflAndIfBlocks) {
    struct Case {
        const char* script;
        std::optional<double> want;  // the value of R afterwards; nothing when R was never set
    } cases[] = {
        {"LETN X = 5\nIFL X > 3 THEN LETN R{RS}1", 1},
        {"LETN X = 2\nIFL X > 3 THEN LETN R{RS}1", std::nullopt},
        {"IFL 3 >= 3 THEN LETN R{RS}2", 2},
        {"IFL 3 =< 2 THEN LETN R{RS}2", std::nullopt},
        {"IFL 3 <> 2 THEN LETN R{RS}3", 3},
        {"IFL \"abc\" = \"ABC\" THEN LETN R{RS}4", 4},
        {"IFL \"abc\" < \"ABD\" THEN LETN R{RS}5", 5},  // strings compared, case ignored
        {"IFL \"b\" => \"A\" THEN LETN R{RS}6", 6},
        {"IF 1 = 1 THEN\nLETN R = 1\nELSE\nLETN R = 2\nEND IF", 1},
        {"IF 1 = 2 THEN\nLETN R = 1\nELSE\nLETN R = 2\nEND IF", 2},
        {"IF 1 = 2 THEN\nLETN R = 1\nEND IF", std::nullopt},
        {"IF 1 = 1 then\nLETN R = 7\nEND IF", 7},
        {"IF 1 = 1 THEN\nIF 1 = 2 THEN\nLETN R = 1\nELSE\nLETN R = 8\nEND IF\nEND IF", 8},
        {"IF 2 = 1 THEN\nLETN R = 1\nELSE\nLETN R = 2\nELSE\nLETN R = 3\nEND IF", 3},
        {"IF 1 = 1 THEN\nLETN R = 1\nELSE\nLETN R = 2\nELSE\nLETN R = 3\nEND IF", 2},
        {"SELECT CASE 2\nCASE 2\nLETN R = R + 1\nCASE 2\nLETN R = R + 10\nELSE\nLETN R = 100\nEND SELECT", 11},
        {"SELECT CASE 3\nCASE 2\nLETN R = 1\nELSE\nLETN R = 100\nEND SELECT", 100},
        {"SELECT CASE \"b\"\nCASE \"a\"\nLETN R = 1\nCASE \"B\"\nLETN R = 2\nEND SELECT", 2},
        {"SELECT CASE 1\nCASE 1\nIF 1 = 1 THEN\nLETN R = 5\nEND IF\nCASE 2\nLETN R = 6\nEND SELECT", 5},
        // an empty branch that matches still keeps ELSE from running
        {"SELECT CASE 1\nCASE 1\nCASE 2\nELSE\nLETN R = 100\nEND SELECT", std::nullopt},
        // every CASE expression runs in order, also after a branch has run
        {"SELECT CASE 1\nCASE 1\nLETN R = 1\nCASE SETR(2)\nEND SELECT", 2},
        // the same block run again with another selector
        {"FOR I=1 to 3\nSELECT CASE I\nCASE 1\nLETN R = R + 1\nCASE 3\nLETN R = R + 100\nEND SELECT\nNEXT", 101},
    };
    for (const auto& c : cases) {
        TestGame g;
        // Gives a CASE expression a visible effect. SETR(2) does not match the selector 1, yet R
        // ends as 2 because the expression was evaluated after the first branch had run.
        AddMethod(g, "SETR", 1, "V", "LETN R = V\nRETURN V");
        g.run(std::string(c.script) + "\nLETN AFTER = 1");
        // Both sides are optionals, so a case that expects nothing fails if R was set at all, even
        // to 0.
        EXPECT_EQ(Num(g, "R"), c.want) << c.script;
        // A block that took in too many lines or stopped the script around it would leave AFTER
        // unset.
        EXPECT_EQ(Num(g, "AFTER"), 1) << c.script;
        EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
    }
}

// A block whose end is not found is reported with an empty statement, not with the line that
// opened it. An empty line also ends the search for that end: the IF with a blank line before its
// END IF still reports it missing.
TEST(Conditionals, Errors) {
    struct Case {
        const char* script;
        const char* statement;
        const char* message;
    } cases[] = {
        {"IFL A$ <> \"=\" THEN BEEP", "IFL A$ <> \"=\"\035BEEP", "Can't determine operator: A$ <> \"=\""},
        {"IF A$ = 5 THEN\nEND IF", "IF A$ = 5 THEN", "Can't use two different types in IF THEN command."},
        {"IF 1 = 1\nEND IF", "IF 1 = 1", "Missing THEN in an IF statement."},
        {"IF 1 = 1 THEN\nLETN A = 1\n\nEND IF", "", "Missing END IF in an IF block."},
        {"IF 1 = 1 THEN\nLETN A = 1", "", "Missing END IF in an IF block."},
        {"SELECT CASE 1\n\nCASE 1\nEND SELECT", "", "CASE must follow SELECT (CASE)."},
        {"SELECT CASE 1\nCASE 1\nLETN A = 1", "", "Missing END SELECT in a SELECT block."},
        {"SELECT CASE 1\nCASE 1\nELSE\nELSE\nEND SELECT", "ELSE", "Can't use ELSE more than once."},
        {"SELECT CASE 1\nCASE 1\nELSE\nCASE 2\nEND SELECT", "CASE 2", "Can't use CASE after ELSE."},
        {"SELECT CASE X\nCASE \"a\"\nEND SELECT", "CASE \"a\"", "CASE type must match SELECT CASE type."},
        {"FOR I=1 to 3\nLETN A = 1", "", "Missing NEXT statement in a FOR loop."},
        {"ON TIMER 5\nBEEP", "", "Missing END TIMER in an ON TIMER block."},
    };
    for (const auto& c : cases) {
        TestGame g;
        // No line is added after these scripts, unlike in the tests above: several of them leave a
        // block open, and the line would stand inside it.
        g.run(std::string(c.script), "Loc");
        EXPECT_EQ(OnlyError(g), std::string("Loc | ") + c.statement + " | " + c.message) << c.script;
        // The unclosed IF, SELECT and FOR each hold LETN A = 1 under a condition that is met. A
        // must stay unset, so the missing end is found before the body runs.
        EXPECT_FALSE(HasNum(g, "A")) << c.script;
    }
}

TEST(Loops, ForNextAndExit) {
    struct Case {
        const char* script;
        const char* want;  // the values the body saw, then I afterwards
    } cases[] = {
        {"FOR I=1 to 3\nLETS S$ = S$ + STR$(I)\nNEXT", "123/3"},
        {"FOR I=3 to 1\nLETS S$ = S$ + STR$(I)\nNEXT", "321/1"},
        {"FOR I=2 TO 2\nLETS S$ = S$ + STR$(I)\nNEXT", "2/2"},
        {"FOR I=1.9 to 3.9\nLETS S$ = S$ + STR$(I)\nNEXT", "123/3"},
        {"FOR I=1 to 2\nFOR J=1 to 2\nLETS S$ = S$ + STR$(I*10+J)\nNEXT\nNEXT", "11122122/2"},
        {"FOR I=1 to 5\nLETS S$ = S$ + STR$(I)\nIFL I = 2 THEN EXIT\nLETS S$ = S$ + \".\"\nNEXT", "1.2./2"},  // EXIT ends the IFL statement's own run,
        {"FOR I=1 to 5\nIF I = 2 THEN\nEXIT\nEND IF\nLETS S$ = S$ + STR$(I)\nNEXT", "12/2"},
    };
    // EXIT does not leave the body at once. In "1.2./2" the pass with I = 2 still adds its ".",
    // because EXIT ended just the run of the IFL statement; the loop stops when that pass is done.
    for (const auto& c : cases) {
        TestGame g;
        g.run(std::string(c.script) + "\nLETN AFTER = 1");
        EXPECT_EQ(Text(g, "S$").value_or("") + "/" + std::to_string(int(Num(g, "I").value_or(0))), c.want) << c.script;
        EXPECT_EQ(Num(g, "AFTER"), 1) << c.script;
        EXPECT_TRUE(g.observer.errors.empty()) << c.script << ": " << g.lastError();
    }
}

TEST(Loops, ExitOutsideALoopStopsTheNextForAfterOnePass) {
    TestGame g;
    g.run("EXIT");
    // With no loop to take it, the request stays set in the engine after the script has ended.
    EXPECT_TRUE(g.w().engine.StopFOR);
    g.run("FOR I=1 to 5\nLETN N = N + 1\nNEXT");
    // The stale flag is looked at after a pass, so the body runs once. The loop then clears the
    // flag, and later loops are not cut short.
    EXPECT_EQ(Num(g, "N"), 1);
    EXPECT_FALSE(g.w().engine.StopFOR);
}

TEST(Loops, OnTimerCapturesTheBlock) {
    TestGame g;
    g.run("ON TIMER 30\nLETN A = 1\nON TIMER 2\nBEEP\nEND TIMER\nEND TIMER\nLETN B = 1");
    // Inner ON TIMER lines are counted, so the first END TIMER closes the inner block and stays in
    // the text. The outer END TIMER is left out.
    EXPECT_EQ(g.w().timers.TimerScript, Script("LETN A = 1\nON TIMER 2\nBEEP\nEND TIMER"));
    EXPECT_EQ(g.w().timers.MasterTimer.mode(), 2);
    // The script gives ticks of a sixtieth of a second and the timer takes milliseconds: 30 * 1000
    // / 60 = 500.
    EXPECT_EQ(g.w().timers.MasterTimer.period(), 500);
    EXPECT_FALSE(HasNum(g, "A"));  // not run now
    EXPECT_EQ(Num(g, "B"), 1);
    // One tick is 16.67 ms and is cut to 16. These calls also cover the form with parentheses, ON
    // TIMER(1).
    for (auto [ticks, ms] : {std::pair{1, 16}, {60, 1000}}) {
        g.run("ON TIMER(" + std::to_string(ticks) + ")\nLETN A = 1\nEND TIMER");
        EXPECT_EQ(g.w().timers.MasterTimer.period(), ms);
    }
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(Methods, FunctionsAndReturn) {
    TestGame g;
    AddMethod(g, "DOUBLE", 1, "X", "RETURN X*2");
    AddMethod(g, "GREET$", 2, "A$", "RETURN A$ + \"!\"");
    // A function that ends without RETURN, or whose RETURN has no value, gives 0 or the empty text
    // and no error.
    AddMethod(g, "NOTHING", 1, "", "LETN Q = 1");
    AddMethod(g, "NOTHING$", 2, "", "LETN Q = 2");
    AddMethod(g, "EMPTYRET", 1, "", "RETURN");
    // RETURN directly in a FOR body stops the function but its value is lost: H is 0, neither 7
    // nor 9. The SELECT of INSELECT does the same to K, while the IF of INIF keeps its 5.
    AddMethod(g, "INLOOP", 1, "", "FOR I=1 to 3\nRETURN 7\nNEXT\nRETURN 9");
    AddMethod(g, "INIF", 1, "", "IF 1 = 1 THEN\nRETURN 5\nEND IF\nRETURN 9");
    AddMethod(g, "INSELECT", 1, "", "SELECT CASE 1\nCASE 1\nRETURN 5\nEND SELECT\nRETURN 9");
    // N is one variable for all levels, and the inner calls leave it changed. The N left of the
    // call must therefore be read before the call is made; read afterwards it would be 1 at each
    // level and the product 1 instead of 120.
    AddMethod(g, "FACT", 1, "N", "IFL N < 2 THEN RETURN 1\nLETN T = N * FACT(N-1)\nRETURN T");
    // A function whose RETURN calls itself recurses: 10 + (10 + 1).
    AddMethod(g, "SELFRET", 1, "N", "IFL N < 2 THEN RETURN 1\nRETURN 10 + SELFRET(N-1)");
    g.run("LETN A = DOUBLE(4)\nLETN B = DOUBLE(2.6)\nLETS C$ = GREET$(\"hi\")\n"
          "LETN E = NOTHING\nLETS F$ = NOTHING$\nLETN G = EMPTYRET()\nLETN H = INLOOP()\n"
          "LETN J = INIF()\nLETN K = INSELECT()\nLETN L = FACT(5)\n"
          "LETN M = SELFRET(3)");
    EXPECT_EQ(Num(g, "A"), 8);
    EXPECT_EQ(Num(g, "B"), 5);  // 5.2 as a whole number
    EXPECT_EQ(Text(g, "C$"), "hi!");
    EXPECT_EQ(Num(g, "E"), 0);
    EXPECT_EQ(Text(g, "F$"), "");
    EXPECT_EQ(Num(g, "G"), 0);
    EXPECT_EQ(Num(g, "H"), 0);
    EXPECT_EQ(Num(g, "J"), 5);
    EXPECT_EQ(Num(g, "K"), 0);
    EXPECT_EQ(Num(g, "L"), 120);
    EXPECT_EQ(Num(g, "M"), 21);
    // Each RETURN sets the stop marker for its own function. One left over would stop the next run
    // at that location before its first line.
    EXPECT_EQ(g.w().engine.DeathLoc, "");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(Methods, ArgumentCountErrors) {
    {
        TestGame g;
        AddMethod(g, "ONE", 1, "X", "RETURN X");
        // A leftover location that must not appear in the report: the run replaces it with "Loc".
        g.w().engine.ScriptLocation = "x";
        g.run("LETN A = ONE(1, 2)", "Loc");
        // The numeric function's error names location, statement and function. The method and the
        // text functions below give a shorter message with location and statement empty.
        EXPECT_EQ(OnlyError(g), "Loc | LETN A\036ONE(1, 2) | Invalid number of arguments passed to function \"ONE\".");
    }
    {
        TestGame g;
        AddMethod(g, "ONE", 0, "X", "LETN RAN = 1");
        g.run("ONE 1 | 2", "Loc");
        EXPECT_EQ(OnlyError(g), " |  | Invalid number of arguments");
        // The count is checked before the body starts, so its first line has not run.
        EXPECT_FALSE(HasNum(g, "RAN"));
    }
    {
        TestGame g;
        AddMethod(g, "ONE$", 2, "X", "RETURN \"x\"");
        g.run("LETS A$ = ONE$(1, 2)", "Loc");
        EXPECT_EQ(OnlyError(g), " |  | Invalid number of arguments");
    }
    {
        // Without parentheses a function gets no arguments: too few for one parameter.
        TestGame g;
        AddMethod(g, "GREET$", 2, "A$", "RETURN A$ + \"!\"");
        g.run("LETS A$ = GREET$", "Loc");
        EXPECT_EQ(OnlyError(g), " |  | Invalid number of arguments");
    }
}

// F calls itself without an end condition, once for each kind of method. The message names the
// kind whose call passed the bound.
TEST(Methods, EndlessRecursionIsAStackOverflow) {
    struct Case {
        int returnType;
        const char* body;
        const char* call;
        const char* message;
    } cases[] = {
        {1, "LETN Y = F(X+1)", "LETN A = F(1)", "StackOverflowException (KLMethod.RunInteger)"},
        {0, "F X+1", "F 1", "StackOverflowException (KLMethod.Run)"},
        {2, "LETS B$ = F(\"x\")", "LETS A$ = F(\"x\")", "StackOverflowException (KLMethod.RunString)"},
    };
    for (const auto& c : cases) {
        TestGame g;
        // The parameter must match the kind of argument passed: "x" needs a text variable, the
        // other two calls pass numbers.
        AddMethod(g, "F", c.returnType, c.returnType == 2 ? "A$" : "X", c.body);
        g.run(c.call, "Loc");
        // The overflow is found at the deepest level, and the many calls above it must return
        // without adding reports of their own.
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.call;
        EXPECT_EQ(g.observer.errors[0].message, c.message);
        EXPECT_FALSE(g.game.Running);
        // Back at 0, so each level was counted out again on the way up. A remainder would shrink
        // the depth left for later scripts.
        EXPECT_EQ(g.w().engine.runDepth, 0);
    }
    // Parentheses nested past the bound in one expression.
    TestGame g;
    // This bound counts levels within one expression and needs no method call. Ten more than the
    // bound go past it whatever its value is.
    std::string deep(kMaxExpressionNesting + 10, '(');
    g.run("LETN A = " + deep + "1" + std::string(kMaxExpressionNesting + 10, ')'));
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message.rfind("StackOverflowException (", 0), 0u) << g.observer.errors[0].message;
}

TEST(Runaway, NestedForBlocksRunUntilTheNestingBound) {
    // Every FOR body is a run of its own: 1000 nested blocks reach the bound;
    // a few hundred run through. Planning each body is linear in its length.
    for (int depth : {300, 1000}) {
        TestGame g;
        std::string script;
        // Each level has its own counter, I0, I1 and so on, so an inner loop cannot change the
        // variable of an outer one.
        for (int i = 0; i < depth; ++i) script += "FOR I" + std::to_string(i) + " = 1 TO 1\n";
        script += "LETN N = N + 1";
        for (int i = 0; i < depth; ++i) script += "\nNEXT";
        g.run(script, "Loc");
        if (depth < kMaxNesting) {
            EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
            // Each loop makes a single pass, so however deep the nesting, the innermost line runs
            // exactly once.
            EXPECT_EQ(Num(g, "N"), 1);
        } else {
            ASSERT_EQ(g.observer.errors.size(), 1u);
            EXPECT_EQ(g.lastError().rfind("StackOverflowException", 0), 0u) << g.lastError();
        }
        EXPECT_EQ(g.w().engine.runDepth, 0);
    }
}

TEST(Runaway, AnEmptyLoopYieldsOnEveryPassSoThePlayerCanEndIt) {
    // The platform's yield is where the window player repaints and takes the
    // close of its window; here the platform ends the game at its thousandth
    // yield.
    struct EndsAtAYield : HeadlessPlatform {
        void backgroundTask() override {
            // Yields count from the moment game is set. Before that the pointer is null and the
            // test stops at it without counting.
            if (game && ++yields == 1000) game->Running = false;
        }
        Game* game = nullptr;
        int yields = 0;
    } platform;
    // The game is put together by hand because it needs this platform. The platform is declared
    // first and so outlives the game that refers to it.
    Game game(platform);
    platform.game = &game;
    game.settings.numcards = 1;
    game.window = std::make_unique<GameWindow>(game);
    game.Running = true;
    // A million million passes would not finish in the time of a test. The call returns early only
    // if the loop notices that Running has become false.
    game.window->ExecuteScript(Script("FOR I = 1 TO 1000000000000\nNEXT"), "Loc");
    EXPECT_FALSE(game.Running);
    // After the thousandth yield at most one more is accepted, so the loop must stop practically
    // at once.
    EXPECT_LE(platform.yields, 1001);
    // The window refers to the game, so it is let go while the game is still whole.
    game.window.reset();
}

TEST(Runaway, OneMemoryBudgetBoundsEverythingTheScriptsGrowTogether) {
    // Each text or array is within its own limit; together they pass the budget.
    const std::string fourMiB = "LETS A$ = \"xxxxxxxxxxxxxxxx\"\nFOR I = 1 TO 18\nLETS A$ = A$ + A$\nNEXT\n";
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"texts", fourMiB + "LETS B$ = A$\nLETS C$ = A$\nLETS D$ = A$\nLETS E$ = A$"},
        {"arrays", fourMiB + "DIM P(1000000)\nDIM Q(1000000)\nDIM R(1000000)\nDIM S(1000000)"},
        // Many texts each under the size that is counted at once (512 KiB).
        {"many small texts", [] {
             std::string s = "LETS A$ = \"xxxxxxxxxxxxxxxx\"\nFOR I = 1 TO 15\nLETS A$ = A$ + A$\nNEXT\n";
             // 64 texts of about half a MiB come to some 32 MiB, twice the budget, though none of
             // them is large by itself.
             for (int i = 0; i < 64; ++i) s += "LETS T" + std::to_string(i) + "$ = A$ + \"y\"\n";
             return s;
         }()},
        {"appended", fourMiB + "DIM P(0)\nFOR I = 1 TO 2000000\nAPPENDARRAY P | I\nNEXT"},
        {"printed", fourMiB + "PRINT A$\nPRINT A$\nPRINT A$\nPRINT A$"},
    };
    for (const Case& c : cases) {
        TestGame g;
        // 16 MiB. In the "texts" case A$ to E$ would take 5 * 4 = 20 MiB, so the budget has to
        // stop it before the last assignment is through. "printed" reaches the same sum with A$
        // and four prints of it.
        g.w().engine.memoryBudget = size_t(16) << 20;
        g.run(c.script, "Loc");
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.what;
        EXPECT_EQ(g.lastError().rfind("OutOfMemoryException", 0), 0u) << c.what << ": " << g.lastError();
    }
    // Under the budget nothing changes.
    TestGame g;
    // 64 MiB leaves ample room for the 12 MiB of A$, B$ and the printed text, with the array on
    // top.
    g.w().engine.memoryBudget = size_t(64) << 20;
    g.run(fourMiB + "LETS B$ = A$\nPRINT A$\nDIM P(1000000)", "Loc");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(Runaway, TheFormsOfALineNestedAroundALongTextCountTowardsTheBudget) {
    // Each level of a nested call holds the parsed form of its argument
    // text, so a line nested deep around a long literal holds about depth x
    // length: the budget covers it (999 x 300 KB held 1.8 GB, 900 x 1 MB
    // ended in an uncaught allocation failure). Within the budget it runs.
    auto nested = [](int depth, size_t length) {
        std::string line = "LETS A$ = ";
        for (int i = 0; i < depth; ++i) line += "UPPERCASE$(";
        line += "\"" + std::string(length, 'x') + "\"";
        for (int i = 0; i < depth; ++i) line += ")";
        return line;
    };
    {
        TestGame g;
        g.w().engine.memoryBudget = size_t(64) << 20;
        // 999 levels of 100,000 bytes are about 100 million, above the budget's 67,108,864. The
        // report has to be the memory one, so the budget must act before a nesting bound does.
        g.run(nested(999, 100000), "Loc");
        ASSERT_EQ(g.observer.errors.size(), 1u);
        EXPECT_EQ(g.lastError().rfind("OutOfMemoryException", 0), 0u) << g.lastError();
        EXPECT_FALSE(g.str("A$"));
    }
    TestGame g;
    g.w().engine.memoryBudget = size_t(64) << 20;
    // 40 levels hold about 4 million bytes, far below the budget, so the same kind of line gives
    // its result.
    g.run(nested(40, 100000), "Loc");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_EQ(g.str("A$"), std::string(100000, 'X'));
}

TEST(Runaway, ReplaceAllStopsBeforeItsResultPassesTheLimitOfOneText) {
    // 2 MiB of "x", each replaced by the whole text: 4 TiB if it were built.
    TestGame g;
    // 16 * 2^17 = 2,097,152 characters, built by doubling. That part stays within the limits, so
    // the one error comes from REPLACEALL$.
    g.run("LETS A$ = \"xxxxxxxxxxxxxxxx\"\nFOR I = 1 TO 17\nLETS A$ = A$ + A$\nNEXT\n"
          "LETS B$ = REPLACEALL$(A$, \"x\", A$)", "Loc");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.lastError().rfind("OutOfMemoryException", 0), 0u) << g.lastError();
    EXPECT_FALSE(g.str("B$"));
}

TEST(Runaway, GrowingTextsAndArraysStopWithAnOutOfMemoryReport) {
    {
        TestGame g;
        // Forty doublings would make 16 TiB, so the limit must stop the loop long before its end.
        g.run("LETS A$ = \"xxxxxxxxxxxxxxxx\"\nFOR I = 1 TO 40\nLETS A$ = A$ + A$\nNEXT", "Loc");
        ASSERT_EQ(g.observer.errors.size(), 1u);
        EXPECT_EQ(g.observer.errors[0].message.rfind("OutOfMemoryException (", 0), 0u) << g.lastError();
        // The doubling that would pass the limit is refused before it is stored, and A$ keeps the
        // last text that fitted.
        EXPECT_LE(g.w().engine.vars->strvars.Find("A$")->size(), kMaxTextBytes);
    }
    {
        // An array already at the bound takes no further element.
        TestGame g;
        // The array is filled from here and not by a script, and the test keeps its pointer to
        // read the size after the failed append.
        auto full = std::make_shared<KLNumArray>();
        full->thearray.resize(kMaxArrayElements);
        g.w().engine.vars->numarrays.Set("Z", full);
        g.run("APPENDARRAY Z | 1", "Loc");
        ASSERT_EQ(g.observer.errors.size(), 1u);
        EXPECT_EQ(g.observer.errors[0].message.rfind("OutOfMemoryException (", 0), 0u) << g.lastError();
        EXPECT_EQ(full->thearray.size(), kMaxArrayElements);
    }
}

TEST(CloseUpGame, RunsTheCloseScriptsInOrderOnlyWhileRunning) {
    TestGame g(2);
    // Makes card 2 the current one: its close script is the one to run, and CURRENTCARD must still
    // be 2 while it does.
    g.w().ChangeCard(2);
    g.card(2).Scripts[kCardClose] = Script("LETS LOG$ = LOG$ + \"card \" + STR$(CURRENTCARD)");
    g.game.GlobalScripts[kGlobalCloseGame] = Script("LETS LOG$ = LOG$ + \", game\"");
    GameMethods::CloseUpGame(g.game);
    // The order shows in the text: the card's script writes first and the game's adds to it.
    EXPECT_EQ(Text(g, "LOG$"), "card 2, game");
    EXPECT_EQ(g.w().engine.ScriptLocation, "Global Close Game Event");
    EXPECT_FALSE(g.game.Running);
    GameMethods::CloseUpGame(g.game);  // a second call runs nothing
    // The first call left Running false. Without that check the log would grow by a second ",
    // game".
    EXPECT_EQ(Text(g, "LOG$"), "card 2, game");

    // The close-game script runs even when the close-card script ends the
    // game, but then executes no line.
    TestGame h(1);
    h.w().ChangeCard(1);
    // An unknown command: its error ends the game in the middle of closing.
    h.card(1).Scripts[kCardClose] = Script("NOSUCH");
    h.game.GlobalScripts[kGlobalCloseGame] = Script("LETN G = 1");
    GameMethods::CloseUpGame(h.game);
    EXPECT_EQ(h.observer.errors.size(), 1u);
    EXPECT_FALSE(HasNum(h, "G"));
    // The location has moved on although G was not set, so the second script was entered and
    // stopped before its first line.
    EXPECT_EQ(h.w().engine.ScriptLocation, "Global Close Game Event");
}

}  // namespace
