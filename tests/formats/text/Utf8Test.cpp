#include <gtest/gtest.h>

#include "formats/text/Utf8.h"

using namespace kl;

TEST(Utf8, CountsCodePointsAndInvalidBytesAsOne) {
    EXPECT_EQ(utf8::Length(""), 0u);
    EXPECT_EQ(utf8::Length("abc"), 3u);
    EXPECT_EQ(utf8::Length("\xC3\xA9t\xC3\xA9"), 3u);           // été
    EXPECT_EQ(utf8::Length("a\xFF" "b"), 3u);                   // invalid byte
    EXPECT_EQ(utf8::Length("\xE2\x82"), 2u);                    // truncated sequence
    EXPECT_EQ(utf8::Length("\xC0\x80"), 2u);                    // overlong form
    EXPECT_EQ(utf8::Length("\xED\xA0\x80"), 3u);                // surrogate
    // Runs of eight ASCII bytes and more, with other characters among them.
    EXPECT_EQ(utf8::Length("abcdefgh"), 8u);
    EXPECT_EQ(utf8::Length("abcdefghi"), 9u);
    EXPECT_EQ(utf8::Length("abcdefg\xC3\xA9xyzuvwxy"), 16u);
    EXPECT_EQ(utf8::Length("abcdefgh\xFF" "abcdefgh\xE2\x82\xAC"), 18u);
    EXPECT_EQ(utf8::Offset("\xC3\xA9t", 1), 2u);
    EXPECT_EQ(utf8::Offset("ab", 9), 2u);
}

// The start of the character holding a byte, found from the bytes just
// before it, is the one that reading the text from its beginning finds.
TEST(Utf8, FindsTheStartOfACharacterFromTheBytesBeforeIt) {
    const std::string texts[] = {"\xF0\x9F\x98\x80\x89\x89", "a\xE2\x82\xAC\x80", "\xC3\xA9\xA9\xE2\x82z",
                                 "\x89\x89\x89\x89\xC3", "\xF4\x90\x80\x80", "\xED\xA0\x80\xC2\x80"};
    for (const std::string& s : texts) {
        for (size_t i = 0, start = 0; i < s.size(); ++i) {
            if (i == start + utf8::CharLen(s, start)) start = i;
            EXPECT_EQ(utf8::CharStart(s, i), start) << testing::PrintToString(s) << " byte " << i;
        }
        EXPECT_EQ(utf8::CharStart(s, s.size()), s.size());
    }
}

TEST(Utf8, InvalidBytesTravelBackUnchanged) {
    std::string s = "a\xFF\xC3";
    std::string out;
    for (size_t i = 0; i < s.size(); i += utf8::CharLen(s, i)) utf8::Append(out, utf8::Decode(s, i));
    EXPECT_EQ(out, s);
}

TEST(MacRoman, ConvertsBothHalvesOfTheTable) {
    EXPECT_EQ(utf8::FromMacRoman("Caf\x8E"), "Caf\xC3\xA9");         // 0x8E is é
    EXPECT_EQ(utf8::FromMacRoman("\x80"), "\xC3\x84");                // Ä
    EXPECT_EQ(utf8::FromMacRoman("\xC9"), "\xE2\x80\xA6");            // …
    EXPECT_EQ(utf8::FromMacRoman("\xDB"), "\xE2\x82\xAC");            // €
    EXPECT_EQ(utf8::FromMacRoman("\xF0"), "\xEF\xA3\xBF");            // Apple logo (private use)
    EXPECT_EQ(utf8::FromMacRoman("\xFF"), "\xCB\x87");                // ˇ
    EXPECT_EQ(utf8::FromMacRoman("plain"), "plain");
    for (int b = 0x80; b <= 0xFF; ++b) {
        std::string one(1, char(b));
        EXPECT_EQ(utf8::ToMacRoman(utf8::FromMacRoman(one)), one) << b;
    }
}
