/*
 * Checks the parser that turns a text script into a list of input events, one event to a line, and
 * the helpers that turn key names and typed text into key strings. Each event carries the number
 * of its source line. A malformed line makes the whole parse fail, with that line named in the
 * error text.
 */
#include <gtest/gtest.h>

#include "automation/EventScript.h"

using namespace kl;

TEST(EventScript, ParsesEveryEventKind) {
    std::string error;
    auto ev = ParseEventScript(
        "# a comment\n"
        "\n"
        "click 10 20\ndown 1 2\ndrag 3 4\nup 5 6\nmove 7 8\nenter\nexit\n"
        "key a\nkey return\nkey Left\ntype hello world\nbutton 8\nmenu Hints and Tips\n"
        "answer ok\nanswer CANCEL\nanswer quit\nanswer text two words\nanswer file /tmp/x y.txt\n"
        "wait 30\nwindow -5 40\nclose\n",
        error);
    ASSERT_TRUE(ev) << error;
    ASSERT_EQ(ev->size(), 21u);
    const auto& e = *ev;
    EXPECT_EQ(e[0].kind, ScriptedEvent::Click);
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, 20);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[4].kind, ScriptedEvent::Move);
    EXPECT_EQ(e[7].text, "a");
    EXPECT_EQ(e[8].text, "\r");
    // Key names ignore case: "Left" gives the same string as "left".
    EXPECT_EQ(e[9].text, "\x1c");
    EXPECT_EQ(e[10].text, "hello world");
    EXPECT_EQ(e[11].x, 8);
    EXPECT_EQ(e[12].text, "Hints and Tips");
    EXPECT_EQ(e[14].kind, ScriptedEvent::AnswerCancel);
    EXPECT_EQ(e[16].text, "two words");
    EXPECT_EQ(e[17].text, "/tmp/x y.txt");
    EXPECT_EQ(e[18].ticks, 30);
    EXPECT_EQ(e[19].kind, ScriptedEvent::WindowMove);
    EXPECT_EQ(e[19].x, -5);
    EXPECT_EQ(e[20].kind, ScriptedEvent::Close);
}

TEST(EventScript, KeyNamesGiveTheGamesKeyStrings) {
    const std::pair<const char*, const char*> cases[] = {
        {"return", "\r"}, {"enter", "\x03"},  {"tab", "\t"},    {"backspace", "\x08"}, {"delete", "\x7f"},
        {"escape", "\x1b"}, {"left", "\x1c"}, {"right", "\x1d"}, {"up", "\x1e"},       {"down", "\x1f"},
        {"\xc3\xa9", "\xc3\xa9"},  // one character, not one byte
    };
    for (auto& [name, text] : cases) EXPECT_EQ(KeyText(name), text) << name;
    EXPECT_EQ(KeyText("home"), "");
    // Four bytes but three characters. The literal is split so that b is not taken as a hex digit.
    EXPECT_EQ(KeysOf("a\xc3\xa9" "b").size(), 3u);
}

TEST(EventScript, RejectsMalformedLinesNamingTheLine) {
    // Buttons run from 1 to 8, so 0 and 9 are the nearest wrong numbers. Surplus words are refused
    // as well as missing ones.
    const char* bad[] = {"click 1", "click a b", "button 0", "button 9", "key home", "wait -1", "answer maybe",
                         "answer file", "menu", "enter now", "jump 1 2", "click 1 2 3"};
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(ParseEventScript(std::string("wait 1\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
