// kestrelite-tool check: a game made of every mistake the checker knows gives
// each finding at its script and line; correct scripts give none.
#include <gtest/gtest.h>

#include "media/Sound.h"
#include "presentation/GameMenuItem.h"
#include "script/Method.h"
#include "support/TestGame.h"
#include "tools/check/CheckReport.h"
#include "app/GameCheck.h"

namespace kl::test {
namespace {

// The return type decides how the scripts here call the entry: 0 is a method called as a line of
// its own, 1 a function that gives a number, 2 a function that gives a text and has a $ at the end
// of its name. The parameters are one string of names split by commas, so "who$,times" makes two.
void AddMethod(Game& g, const std::string& name, int returnType, const std::string& params, const std::string& script) {
    auto m = std::make_shared<KLMethod>();
    m->Name = name;
    m->ReturnType = returnType;
    m->Parameters = params;
    m->Script = Script(script);
    g.Methods.push_back(m);
}

void AddSound(TestGame& g, const std::string& name) {
    auto sound = std::make_shared<KLSound>();
    sound->name = name;
    g.w().sounds.Sounds.push_back(sound);
}

// Where a finding is expected: its location, line and a part of its message.
struct Expected {
    const char* location;
    size_t line;
    const char* message;
};

// Each expected finding is there once, and there are no others.
template <size_t N>
void ExpectFindings(const std::vector<script::Finding>& findings, const Expected (&expected)[N]) {
    std::ostringstream report;
    tool::WriteFindings(findings, report);
    for (const Expected& x : expected) {
        // Location and line must match exactly, the message only in part. Counting the matches
        // instead of stopping at the first makes a finding given twice fail too.
        size_t found = 0;
        for (const auto& f : findings)
            found += f.location == x.location && f.line == x.line && f.message.find(x.message) != std::string::npos;
        EXPECT_EQ(found, 1u) << x.location << ", line " << x.line << ": " << x.message << "\n" << report.str();
    }
    // Without the total, a finding that no entry asks for would go unnoticed.
    EXPECT_EQ(findings.size(), N) << report.str();
}

TEST(Check, EveryMistakeIsFoundAtItsScriptAndLine) {
    TestGame g(3);
    AddSound(g, "Bell");
    AddMethod(g.game, "GREET", 0, "who$,times", "PRINT who$");
    AddMethod(g.game, "DOUBLE", 1, "x", "RETURN x * 2");
    g.game.GlobalScripts[6] = Script("FROB 1\nIF a = 1 THEN\nBEEP");
    g.card(3).NumButtons = 2;
    g.card(3).Buttons[2]->Script = Script(
        "BEEP\nFOR i = 1 to 3\nBEEP\n\nNEXT\nCASE 4\nGREET \"x\"\nLETN y = DOUBLE(1, 2)\nLETN z = TRIPLE(3)");
    g.card(1).Scripts[kCardOpen] = Script(
        "SELECT CASE n\nCASE 1\nBEEP\nELSE\nBEEP\nELSE\nEND SELECT\nON TIMER 5\nBEEP");
    g.card(2).Scripts[kCardMouseDown] = Script(
        "GOTOCARD 9\nPLAYSOUND \"Gong\"\nPLAYSOUND \"bell\"\nMOVESPRITE 101 | 1 | 2\nSETBUTTONVISIBLE 3 | 1\n"
        "PRINT MID$(a$, 1\nPRINT \"open\nIF x = 1 THEN\nBEEP\nELSE\nBEEP\nELSE\nBEEP\nEND IF\nLETN q = (1 + 2\nDOUBLE 3");
    auto item = std::make_shared<KLGameMenuItem>();
    item->text = "Hints";
    // The NEXT stands after THEN on the same line, so the command inside a one-line IFL has to be
    // checked as well.
    item->script = Script("IFL k = 1 THEN NEXT\nLETS t$ = LOOKUP$(1)");
    g.game.GameMenuItems.push_back(item);

    auto findings = CheckGame(g.game);
    // The order of the entries is free, since each is looked up among all the findings.
    const Expected expected[] = {
        {"Global Mouse Down Event", 1, "unknown command FROB"},
        {"Global Mouse Down Event", 2, "IF without END IF"},
        {"Card 1, Open Card Event", 6, "Can't use ELSE more than once."},
        {"Card 1, Open Card Event", 8, "ON TIMER without END TIMER"},
        {"Card 2, Mouse Down Event", 12, "ELSE twice in one IF block"},
        {"Card 2, Mouse Down Event", 1, "GOTOCARD to card 9"},
        {"Card 2, Mouse Down Event", 2, "no sound is named \"Gong\""},
        {"Card 2, Mouse Down Event", 4, "sprite slot 101 cannot exist"},
        {"Card 2, Mouse Down Event", 5, "button 3 cannot exist here: the card has"},
        {"Card 2, Mouse Down Event", 6, "Missing closing parenthesis."},
        {"Card 2, Mouse Down Event", 7, "a quote is not closed"},
        {"Card 2, Mouse Down Event", 15, "a parenthesis is not closed"},
        {"Card 2, Mouse Down Event", 16, "DOUBLE is a function: a line cannot call it"},
        {"Card 3, Button 2", 2, "FOR without NEXT"},
        {"Card 3, Button 2", 5, "NEXT without its FOR"},
        {"Card 3, Button 2", 6, "CASE before its SELECT CASE"},
        {"Card 3, Button 2", 7, "method GREET takes 2 arguments, given 1"},
        {"Card 3, Button 2", 8, "function DOUBLE takes 1 arguments, given 2"},
        {"Card 3, Button 2", 9, "no function TRIPLE is defined"},
        {"Hints Menu Item", 1, "NEXT without its FOR"},
        {"Hints Menu Item", 2, "no string function LOOKUP$ is defined"},
    };
    ExpectFindings(findings, expected);
    // The text of a finding is its line.
    for (const auto& f : findings) {
        if (f.location == "Card 3, Button 2" && f.line == 7) {
            EXPECT_EQ(f.text, "GREET \"x\"");
        }
    }
}

// The language's silent traps: each line runs without an error report, and
// the game just misbehaves. Each is found once, at its line, with a hint.
TEST(Check, TheSilentTrapsAreFoundOnceEach) {
    TestGame g(2);
    AddSound(g, "Fanfare");
    AddMethod(g.game, "SCORE", 1, "n", "SELECT CASE n\nCASE 1\nRETURN 10\nEND SELECT\nIF n = 2 THEN\nRETURN 20\nEND IF\nRETURN 0");
    // The RETURN sits in an IFL inside the FOR, so the checker has to know of the loop around it.
    // The caller gets "" here but 0 from SCORE, after the type of the function.
    AddMethod(g.game, "LABEL$", 2, "n", "FOR i = 1 to n\nIFL i = 2 THEN RETURN \"two\"\nNEXT\nRETURN \"none\"");
    // The two names differ only in case and so clash; the finding goes to the one added second,
    // which no call reaches.
    AddMethod(g.game, "Greet", 0, "", "PRINT \"hi\"");
    AddMethod(g.game, "GREET", 0, "", "PRINT \"hello\"");
    g.card(1).Scripts[kCardOpen] = Script(
        "IFL n > 5 THEN LETN n = 5\n"           // 1: the IFL's LETN has no separator
        "IF a = 1 AND b = 2 THEN\nBEEP\nEND IF\n"  // 2: one comparison only
        "LETN r = 7 MOD 3\n"                    // 5: no MOD
        "MOVESPRITE 1 | -24\n"                  // 6: too few units
        "SETFIELDCOLOR 1 | 2 | 3 | 4\n"         // 7: too many
        "LETS name = \"Robin\"\n"             // 8: a text in a variable without $
        "PRNT \"x\"\n"                        // 9: did you mean PRINT
        "PLAYSOUND \"Fanfar\"\n"              // 10: did you mean Fanfare
        "LETN w = SCOR(1)\n"                    // 11: did you mean SCORE
        "PRINT LABL$(1)");                       // 12: did you mean LABEL$
    const Expected expected[] = {
        {"Card 1, Open Card Event", 1, "LETN without its separator {RS}: the line stores 0 in a variable named \"n = 5\""},
        {"Card 1, Open Card Event", 2, "a condition holds one comparison: AND is not an operator"},
        {"Card 1, Open Card Event", 5, "there is no MOD operator: \"7 MOD 3\""},
        {"Card 1, Open Card Event", 6, "MOVESPRITE takes 3 to 4 units (separated by |), given 2"},
        {"Card 1, Open Card Event", 7, "SETFIELDCOLOR takes 3 units (separated by |), given 4"},
        {"Card 1, Open Card Event", 8, "LETS stores a text in name, which has no $"},
        {"Card 1, Open Card Event", 9, "unknown command PRNT; did you mean PRINT?"},
        {"Card 1, Open Card Event", 10, "no sound is named \"Fanfar\"; did you mean Fanfare?"},
        {"Card 1, Open Card Event", 11, "no function SCOR is defined; did you mean SCORE?"},
        {"Card 1, Open Card Event", 12, "no string function LABL$ is defined; did you mean LABEL$?"},
        {"SCORE Function", 3, "RETURN inside SELECT CASE gives the caller 0"},
        {"LABEL$ Function", 2, "RETURN inside FOR gives the caller \"\""},
        {"GREET Method", 1, "a second method named GREET (passed over in silence: every call runs the first"},
    };
    ExpectFindings(CheckGame(g.game), expected);
}

TEST(Check, ALineNestedDeepAroundALongTextIsReadInItsOwnSize) {
    // 999 calls around a long literal: the checker reads the operands as
    // parts of the line (around 300 KB it held 1.5 GB). A line whose parsed
    // forms pass the budget is a finding, not an allocation failure.
    auto nested = [](const char* fn, int depth, size_t length) {
        std::string line = "LETS A$ = ";
        for (int i = 0; i < depth; ++i) line += std::string(fn) + "(";
        line += "\"" + std::string(length, 'x') + "\"";
        for (int i = 0; i < depth; ++i) line += ")";
        return line;
    };
    TestGame g(1);
    g.card(1).Scripts[kCardOpen] = Script(nested("UPPERCASE$", 999, 60000));
    // The number has 300,001 digits inside 400 calls. One copy of it for each level would take
    // about 120 million characters, far over the budget of 64 MiB set below.
    std::string deepNumber = "LETN M = ";
    for (int i = 0; i < 400; ++i) deepNumber += "ABS(";
    deepNumber += "1" + std::string(300000, '0') + std::string(400, ')');
    g.card(1).Scripts[kCardClose] = Script("BEEP\nLETN N = LEN(\"abc\")\n" + deepNumber);
    // The budget has to be set before CheckGame runs, and it holds for both scripts.
    g.w().engine.memoryBudget = size_t(64) << 20;
    auto findings = CheckGame(g.game);
    std::ostringstream report;
    tool::WriteFindings(findings, report);
    // This has to be an ASSERT, since the next lines read findings[0], which an empty vector does
    // not have. A count of one also shows that the 999 nested calls gave no finding.
    ASSERT_EQ(findings.size(), 1u) << report.str();
    EXPECT_EQ(findings[0].line, 3u) << report.str();
    EXPECT_NE(findings[0].message.find("OutOfMemoryException"), std::string::npos) << report.str();
}

TEST(Check, CorrectScriptsHaveNoFindings) {
    TestGame g(2);
    AddMethod(g.game, "GREET", 0, "who$", "PRINT \"Hello \" + who$");
    AddMethod(g.game, "NAME$", 2, "", "RETURN \"Robin\"");
    AddMethod(g.game, "DOUBLE", 1, "x", "RETURN x * 2");
    // These lines come close to the mistakes above but are right. The two ELSE lines belong to
    // different blocks, one to the IF and one to the SELECT CASE nested in it; no empty line parts
    // the FOR from its NEXT; GOTOCARD 2 fits a game of two cards; and GREET takes the result of
    // NAME$() as its one argument.
    g.card(1).Scripts[kCardOpen] = Script(
        "DIM board(9)\nLETN board(2) = DOUBLE(4) + LEN(\"abc\")\nIF board(2) > 3 THEN\nGREET NAME$()\nELSE\n"
        "SELECT CASE 2\nCASE 1\nBEEP\nELSE\nBEEP\nEND SELECT\nEND IF\nFOR i = 1 to 2\nIFL i = 2 THEN GOTOCARD 2\nNEXT\n"
        "ON TIMER 10\nBEEP\nEND TIMER\nPRINT MID$(\"abc\", 2, 1) + STR$(3)");
    auto findings = CheckGame(g.game);
    std::ostringstream report;
    tool::WriteFindings(findings, report);
    EXPECT_TRUE(findings.empty()) << report.str();
}

}  // namespace
}  // namespace kl::test
