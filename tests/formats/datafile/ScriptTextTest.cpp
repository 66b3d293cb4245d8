/*
 * Checks the readable notation for stored scripts, in which control characters become " = ", "
 * THEN ", " | " and line breaks. The conversion must lose nothing, so a character that could be
 * mistaken for a separator is written as an escape in braces. Tables pin down the forms, and
 * random texts then check that every stored text tried comes back unchanged.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/datafile/ScriptText.h"

using namespace kl;
using namespace std::string_literals;

TEST(ScriptText, ReadableForms) {
    struct Case {
        std::string stored, text;
    } cases[] = {
        {"LETN score\x1e" "5", "LETN score = 5"},
        {"lets name$\x1e\"Ann\"", "lets name$ = \"Ann\""},
        {"IFL X > 3\x1dPRINT \"big\"", "IFL X > 3 THEN PRINT \"big\""},
        {"MOVESPRITE 1\x1f" "100\x1f" "200", "MOVESPRITE 1 | 100 | 200"},
        {"BEEP\rWAIT 60\r", "BEEP\nWAIT 60\n"},
        {"LETN a\x1e" "b=c", "LETN a = b=c"},                   // only the first "=" is the separator
        {"LETN a=b\x1e" "c", "LETN a{=}b = c"},                 // an "=" before it is escaped
        {"LETN a=b", "LETN a{=}b"},
        {"IFL A$ = \"THEN\"\x1d" "BEEP", "IFL A$ = \"{x54}HEN\" THEN BEEP"},
        {"IFL X\x1dIFL Y\x1d" "BEEP", "IFL X THEN IFL Y{GS}BEEP"},
        {"PRINT \"a|b{c}\"", "PRINT \"a{|}b{{c}\""},
        {"PRINT \x1e\x1d\n\x01\x7f", "PRINT {RS}{GS}{LF}{x01}{x7F}"},
        {"PRINT \"caf\xC3\xA9\xFF\"", "PRINT \"caf\xC3\xA9{xFF}\""},
        {"PRINT \"a\tb\"", "PRINT \"a\tb\""},
    };
    for (const Case& c : cases) {
        // Each pair is checked both ways. A THEN inside quotes has its T written as {x54}, so that
        // only the real separator is read back as one.
        EXPECT_EQ(ScriptToText(c.stored), c.text) << testing::PrintToString(c.stored);
        EXPECT_EQ(TextToScript(c.text), c.stored) << c.text;
    }
}

// These go one way only: several spellings give the same stored script, so the text cannot be
// recovered from it. Braces that hold no known escape stay as typed.
TEST(ScriptText, HandWrittenText) {
    EXPECT_EQ(TextToScript("BEEP\r\nBEEP\rBEEP"), "BEEP\rBEEP\rBEEP");
    EXPECT_EQ(TextToScript("MOVESPRITE 1|2 {US}3"), "MOVESPRITE 1\x1f" "2 \x1f" "3");
    EXPECT_EQ(TextToScript("IFL X THEN"), "IFL X\x1d");  // an editor may drop the trailing blank
    EXPECT_EQ(TextToScript("PRINT {nothing}"), "PRINT {nothing}");
}

TEST(ScriptText, EveryStoredTextComesBackExactly) {
    // Texts made of the characters that matter to the notation.
    const std::string alphabet[] = {" ", "|", "=", "{", "}", "T", "THEN", " THEN ", "\x1f", "\x1e", "\x1d",
                                    "\r", "\n", "LETN ", "LETS ", "IFL ", "x", "\xC3\xA9", "\xFF", "{US}", "\t"};
    // The fixed seed makes a failure repeatable. Whole words and separators are drawn as units, up
    // to eleven of them, so that awkward neighbours such as "LETN " and "=" come up often.
    std::mt19937 rng(7);
    for (int n = 0; n < 20000; ++n) {
        std::string s;
        int parts = int(rng() % 12);
        for (int i = 0; i < parts; ++i) s += alphabet[rng() % std::size(alphabet)];
        std::string text = ScriptToText(s);
        ASSERT_EQ(TextToScript(text), s) << testing::PrintToString(s) << " -> " << testing::PrintToString(text);
    }
}
