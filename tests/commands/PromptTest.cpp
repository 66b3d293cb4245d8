// PROMPT$ and PROMPT on the headless platform: answered, cancelled and
// defaulted prompts, their limits, PROMPTCANCELLED and the wrong argument counts.
#include <gtest/gtest.h>

#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;

namespace {

// Plays scripts that ask the player for text or a number, then compares the stored variables, the
// last error and the recorded prompt entries with what is expected. The fixture enters card 1,
// queues answers into the headless dialogs and reads prompt entries back from the transcript.
// Answers have to be queued before the script runs, because a prompt that finds the queue empty
// takes its default text at once.
struct PromptGame : test::TestGame {
    PromptGame() { w().ChangeCard(1); }
    void answer(DialogAnswer::Kind k, const std::string& v = "") { platform.headlessDialogs().queue({k, v}); }
    std::vector<Json> prompts() { return platform.transcript().ofType("prompt"); }
};

}  // namespace

TEST(Prompt, AnswersAndCancels) {
    struct Case {
        const char* script;
        DialogAnswer answer;
        const char* var;
        const char* text;  // the string result, or
        double number;     // the numeric one
        // Expected PROMPTCANCELLED: 1 after Cancel or Quit, 0 after OK with empty text, which is
        // how a script tells the two empty results apart.
        double cancelled;
    } cases[] = {
        {"LETS A$ = PROMPT$(\"Name?\")", {DialogAnswer::Text, "Ann"}, "A$", "Ann", 0, 0},
        {"LETS A$ = PROMPT$(\"Name?\")", {DialogAnswer::Text, ""}, "A$", "", 0, 0},
        {"LETS A$ = PROMPT$(\"Name?\")", {DialogAnswer::Ok, ""}, "A$", "", 0, 0},
        {"LETS A$ = PROMPT$(\"Name?\")", {DialogAnswer::Cancel, ""}, "A$", "", 0, 1},
        {"LETS A$ = PROMPT$(\"Name?\")", {DialogAnswer::Quit, ""}, "A$", "", 0, 1},
        {"LETS A$ = PROMPT$(\"Name?\", 5)", {DialogAnswer::Text, "Maximilian"}, "A$", "Maxim", 0, 0},
        {"LETS A$ = PROMPT$(\"Name?\", 0)", {DialogAnswer::Text, "Maximilian"}, "A$", "Maximilian", 0, 0},
        {"LETS A$ = PROMPT$(\"Name?\", 2.9)", {DialogAnswer::Text, "abc"}, "A$", "ab", 0, 0},
        {"LETN N = PROMPT(\"Age?\")", {DialogAnswer::Text, "a-1b2.3.4"}, "N", nullptr, 12.34, 0},
        {"LETN N = PROMPT(\"Age?\")", {DialogAnswer::Text, "-42"}, "N", nullptr, -42, 0},
        {"LETN N = PROMPT(\"Age?\")", {DialogAnswer::Text, ""}, "N", nullptr, 0, 0},
        {"LETN N = PROMPT(\"Age?\")", {DialogAnswer::Cancel, ""}, "N", nullptr, 0, 1},
        {"LETN N = PROMPT(\"Age?\", 3)", {DialogAnswer::Text, "12345"}, "N", nullptr, 123, 0},
    };
    for (const auto& c : cases) {
        // A fresh game per case keeps the cancelled flag and the prompt count from carrying over.
        PromptGame g;
        g.platform.headlessDialogs().queue(c.answer);
        g.run(c.script);
        EXPECT_EQ(g.lastError(), "") << c.script;
        // A null text marks a numeric case. There the typed text is filtered first: "a-1b2.3.4"
        // loses its letters, the minus that is not in front and the second point, leaving 12.34.
        if (c.text) EXPECT_EQ(g.str(c.var), c.text) << c.script << " / " << c.answer.value;
        else EXPECT_EQ(g.num(c.var), c.number) << c.script << " / " << c.answer.value;
        EXPECT_EQ(g.num("PROMPTCANCELLED"), c.cancelled) << c.script;
        EXPECT_EQ(g.prompts().size(), 1u) << c.script;
    }
}

TEST(Prompt, TranscriptRecordsTheRequestAndTheAnswer) {
    PromptGame g;
    g.answer(DialogAnswer::Text, "7x");
    // Answers are used in order, so this one cancels the second prompt and the third finds none.
    g.answer(DialogAnswer::Cancel);
    g.run("LETN N = PROMPT(\"How\" + \" many?\", 4)\nLETS A$ = PROMPT$(\"Name?\")\nLETS B$ = PROMPT$(\"Again?\")");
    auto p = g.prompts();
    ASSERT_EQ(p.size(), 3u);
    // The "t" value is copied from the record itself, so the other members can be compared
    // exactly. The answer is "7" because the numeric prompt dropped the x of "7x".
    EXPECT_EQ(p[0], (Json{{"t", p[0]["t"]}, {"type", "prompt"}, {"title", "Question"}, {"message", "How many?"},
                          {"default", ""}, {"limit", 4}, {"numbers", true}, {"answer", "7"}, {"defaulted", false}}));
    EXPECT_EQ(p[1]["numbers"], false);
    EXPECT_EQ(p[1]["cancelled"], true);
    EXPECT_EQ(p[1]["defaulted"], false);
    // No queued answer: OK with the (empty) default text.
    EXPECT_EQ(p[2]["answer"], "");
    EXPECT_EQ(p[2]["defaulted"], true);
}

TEST(Prompt, WrongArgumentCountsAreReported) {
    // None and three are the rejected counts; one and two arguments both work in the cases above.
    for (const char* script : {"LETS A$ = PROMPT$()", "LETS A$ = PROMPT$(\"a\", 1, 2)",
                               "LETN N = PROMPT()", "LETN N = PROMPT(\"a\", 1, 2)"}) {
        PromptGame g;
        g.run(script);
        EXPECT_NE(g.lastError().find("Too many values passed."), std::string::npos) << script;
        EXPECT_FALSE(g.game.Running) << script;
        EXPECT_TRUE(g.prompts().empty()) << script;
    }
}

TEST(Prompt, PromptCancelledIsAVariableNeverACall) {
    PromptGame g;
    // Read before any prompt has run, the variable is 0, so D becomes 0 + 1.
    g.run("LETN C = PROMPTCANCELLED\nLETN D = PROMPTCANCELLED + 1");
    EXPECT_EQ(g.lastError(), "");
    EXPECT_EQ(g.num("C"), 0);
    EXPECT_EQ(g.num("D"), 1);
    EXPECT_TRUE(g.prompts().empty());
}

TEST(Prompt, AFailedMessageShowsNoPrompt) {
    PromptGame g;
    // The message is evaluated before the dialog opens, so its error stops the game with nothing
    // recorded.
    g.run("LETS A$ = PROMPT$(NOSUCH$(1))");
    EXPECT_FALSE(g.game.Running);
    EXPECT_TRUE(g.prompts().empty());
}
