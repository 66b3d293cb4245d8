// Game text on a terminal or in the consent dialog: what could act (escape
// sequences, bidirectional controls, newlines, broken bytes) shows as an
// escape; long text keeps both of its ends.
#include <gtest/gtest.h>

#include "formats/text/Visible.h"

using namespace kl;

TEST(Visible, ControlsAndBidiCharactersShowAsEscapes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text, caf\xC3\xA9 \\ too", "plain text, caf\xC3\xA9 \\ too"},
        {"\x1b[2J\x1b]52;c;ZXZpbA==\x07", "\\x1b[2J\\x1b]52;c;ZXZpbA==\\x07"},  // screen clear, clipboard write
        {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
        {"\xC2\x9B" "31m", "\\x9b31m"},                                      // C1 CSI
        {"evil\xE2\x80\x8Ftxt.exe", "evil\\u200ftxt.exe"},                   // RLM
        {"\xE2\x80\xAE" "fdp.exe\xE2\x81\xA6\xE2\x80\xA8", "\\u202efdp.exe\\u2066\\u2028"},
        {"bad \xFF\xC3 bytes", "bad \\xff\\xc3 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::Visible(c.in), c.out) << c.in;
    EXPECT_EQ(NoteLine("sound \"\x1b[2J\""), "kestrelite: sound \"\\x1b[2J\"\n");
}

TEST(Visible, LongTextIsElidedInTheMiddle) {
    EXPECT_EQ(utf8::VisibleElided("short", 200), "short");
    std::string s = std::string(150, 'a') + std::string(150, 'b');
    EXPECT_EQ(utf8::VisibleElided(s, 200), std::string(100, 'a') + "\u2026" + std::string(100, 'b'));
    // Characters, not bytes, are counted, and none is cut in two.
    std::string e;
    for (int i = 0; i < 300; ++i) e += "\xC3\xA9";
    EXPECT_EQ(utf8::VisibleElided(e, 10), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\u2026\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // An escape stands for one character of the count.
    EXPECT_EQ(utf8::VisibleElided(std::string(300, '\n'), 4), "\\x0a\\x0a\u2026\\x0a\\x0a");
}
