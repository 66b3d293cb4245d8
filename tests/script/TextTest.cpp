/*
 * Pins down a kl text library that works on UTF-8 strings by character, with positions starting at
 * 1 and searches that mostly ignore case. The first tests hold tables of results beside expected
 * strings; the calls run while each table is built, and a loop then compares the pairs. Later
 * tests feed seeded random text through the functions and check them against one another, and
 * against a plain search written here. The last test uses megabyte inputs so that a search with
 * quadratic cost would stand out. The tests share only the two constants below and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "script/Text.h"

using namespace kl;

namespace {
// Three characters in five bytes, so a function that counts bytes gives a different answer from
// one that counts characters.
const std::string kEte = "\xC3\xA9t\xC3\xA9";  // été
// The literal is split because b is a hex digit: written as one literal, the escape would swallow
// it. The lone FF byte counts as one character, so b is character 3.
const std::string kBad = "a\xFF" "b";         // an invalid byte between a and b
}  // namespace

// Out-of-range arguments give a shorter or empty string rather than an error. A start below 1 is
// moved to 1 without shortening the count, so Mid from 0 for 3 gives all of "Kit"; a start past
// the end or a count of 0 or less gives an empty string.
TEST(Text, MidLeftRightCountCharacters) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Mid("Kitchen", 2), "itchen"},
        {Mid("Kitchen", 2, 3), "itc"},
        {Mid("Kitchen", 9, 2), ""},
        {Mid("Kitchen", 8), ""},
        {Mid("Kitchen", 7, 99), "n"},
        {Mid("Kitchen", 0, 3), "Kit"},   // start below 1 is start 1
        {Mid("Kitchen", -5), "Kitchen"},
        {Mid("Kitchen", 2, 0), ""},
        {Mid("Kitchen", 2, -1), ""},
        {Mid(kEte, 2, 1), "t"},
        {Mid(kEte, 3), "\xC3\xA9"},
        {Mid(kBad, 2, 1), "\xFF"},
        {Mid("", 1, 1), ""},
        // ASCII runs before and after a longer character
        {Mid("ab\xC3\xA9" "cd", 2, 3), "b\xC3\xA9" "c"},
        {Mid("abcdefghij\xC3\xA9", 10, 2), "j\xC3\xA9"},
        {Mid("abcdefghij\xC3\xA9" "k", 12), "k"},
        {Left("abcdefghijklmnopqrstuvwxyz\xC3\xA9!", 27), "abcdefghijklmnopqrstuvwxyz\xC3\xA9"},
        {Left("Kitchen", 3), "Kit"},
        {Left("Kitchen", 0), ""},
        {Left("Kitchen", 99), "Kitchen"},
        {Left(kEte, 1), "\xC3\xA9"},
        {Right("Kitchen", 3), "hen"},
        {Right("Kitchen", -1), ""},
        {Right("Kitchen", 99), "Kitchen"},
        {Right(kEte, 2), "t\xC3\xA9"},
        {Right(kBad, 2), "\xFF" "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Len(kEte), 3);
    EXPECT_EQ(Len(kBad), 3);
    // Sixteen ASCII letters and one two-byte character: 18 bytes but 17 characters, with the
    // longer character coming only after a long ASCII run.
    EXPECT_EQ(Len("abcdefghijklmnop\xC3\xA9"), 17);
}

TEST(Text, AscAndChrRoundTrip) {
    EXPECT_EQ(Asc(""), 0);
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(kEte), 0xE9);
    EXPECT_EQ(Asc("\xFF"), 0xFF);  // an invalid byte gives its value
    for (int c : {13, 28, 29, 30, 31, 34}) EXPECT_EQ(Chr(c), std::string(1, char(c))) << c;
    // The count constructor is needed here, since a string made from a plain "\0" literal would be
    // empty.
    EXPECT_EQ(Chr(0), std::string(1, '\0'));
    EXPECT_EQ(Chr(233), "\xC3\xA9");
    EXPECT_EQ(Chr(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(Chr(0x1F600), "\xF0\x9F\x98\x80");
    // Surrogates, negative values and values above 0x10FFFF have no UTF-8 form, and the result is
    // an empty string, not a substitute character.
    for (int64_t bad : {int64_t(-1), int64_t(0xD800), int64_t(0xDC80), int64_t(0x110000)}) EXPECT_EQ(Chr(bad), "") << bad;
    // The values sit on both sides of each change in encoded length: 127 and 128 (one to two
    // bytes), 0x7FF and 0x800 (two to three), 0xFFFF and 0x10000 (three to four). The reverse trip
    // does not hold for all text: Asc gives 255 both for a lone FF byte and for Chr(255).
    for (int64_t c : {1, 127, 128, 255, 256, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) EXPECT_EQ(Asc(Chr(c)), c) << c;
}

// The result is counted from the beginning of the text even when a start is given: from 2 in the
// six characters of a doubled kEte, the next é is at 3. Zero means not found, and an empty find is
// never found. InStrB differs in two ways: it matches case exactly and counts bytes, so the x
// after kEte is at 6 where InStr says 4.
TEST(Text, InStrIgnoresCaseAndCountsCharacters) {
    struct Case {
        int64_t got, want;
    } cases[] = {
        {InStr("Hello World", "world"), 7},
        {InStr("Hello World", "xyz"), 0},
        {InStr("Hello", ""), 0},
        {InStr("", "a"), 0},
        {InStr("abcabc", "C"), 3},
        {InStr(4, "abcabc", "c"), 6},
        {InStr(0, "abcabc", "a"), 1},
        {InStr(7, "abcabc", "a"), 0},
        {InStr(kEte + "X", "x"), 4},
        {InStr("\xC3\x89T\xC3\x89", kEte), 1},          // ÉTÉ finds été
        {InStr("Temperature 5\xE2\x84\xAA", "k"), 14},  // the Kelvin sign folds to k
        {InStr(2, kEte + kEte, "\xC3\xA9"), 3},
        {InStr(kBad, "b"), 3},
        {InStr(kBad, "\xFF"), 2},
        {InStrB(kEte + "x", "x"), 6},
        {InStrB("abc", "B"), 0},
        {InStrB("abc", ""), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Text, FieldsAreFoundIgnoringCase) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {NthField("a,b,c", ",", 2), "b"},
        {NthField("a,b,c", ",", 3), "c"},
        {NthField("a,b,c", ",", 4), ""},
        {NthField("a,b,c", ",", 0), ""},
        {NthField("a,,c", ",", 2), ""},
        {NthField("oneXtwoxthree", "x", 3), "three"},
        {NthField("abc", "", 1), "abc"},  // an empty separator: one field
        {NthField("abc", "", 2), ""},
        {NthField("", ",", 1), ""},
        {NthField("MID$(A$, 2)", "(", 1), "MID$"},
        {NthField(kEte + "|" + kEte, "|", 2), kEte},
        {NthField("x\xC3\x89y\xC3\xA9z", "\xC3\xA9", 3), "z"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    EXPECT_EQ(CountFields("a,b,c", ","), 3);
    EXPECT_EQ(CountFields("a,b,", ","), 3);
    EXPECT_EQ(CountFields("abc", ","), 1);
    EXPECT_EQ(CountFields("abc", ""), 1);
    EXPECT_EQ(CountFields("", ","), 0);  // no text, no fields
    EXPECT_EQ(CountFields("aXbxc", "x"), 3);
    // Split gives one empty field for empty text where CountFields gives 0, so the two agree only
    // when the text is not empty.
    EXPECT_EQ(Split("", "\037"), std::vector<std::string>{""});
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. Two separators in a row leave an empty field between them.
    EXPECT_EQ(Split("a\037\037" "b", "\037"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Split("aXbxc", "x"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split("abc", ""), std::vector<std::string>{"abc"});
}

TEST(Text, TrimRemovesWhiteSpaceOnly) {
    // White space of two and three bytes, so trimming has to step over whole characters at either
    // end.
    const std::string nbsp = "\xC2\xA0", ideo = "\xE3\x80\x80";
    struct Case {
        std::string got, want;
    } cases[] = {
        {Trim("  a b  "), "a b"},
        {Trim("\t\r\n a \x0B\x0C"), "a"},
        {Trim(nbsp + "a" + ideo), "a"},
        {Trim("   "), ""},
        {Trim(""), ""},
        {Trim("\037" "a\036"), "\037" "a\036"},  // the separators are not white space
        {Trim(" " + kEte + " "), kEte},
        {Trim(kEte + nbsp + " "), kEte},
        {Trim("\xFF "), "\xFF"},
        {LTrim("  a  "), "a  "},
        {RTrim("  a  "), "  a"},
        {RTrim("a" + nbsp + "b" + ideo), "a" + nbsp + "b"},
        {LTrim(ideo + "b"), "b"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// A word starts after a space or a hyphen but not after an apostrophe, and a leading digit uses up
// the start of its word, so "3rd" keeps its small r.
TEST(Text, CaseMappings) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Uppercase("abc Xyz 1"), "ABC XYZ 1"},
        {Uppercase(kEte), "\xC3\x89T\xC3\x89"},
        {Uppercase(kBad), "A\xFF" "B"},
        {Lowercase("ABC xYz"), "abc xyz"},
        {Lowercase("\xC3\x89T\xC3\x89"), kEte},
        {Titlecase("hello wORLD"), "Hello World"},  // the rest of each word is lowered
        {Titlecase("o'neil's 3rd-place"), "O'neil's 3rd-Place"},
        {Titlecase("  " + kEte + " ok"), "  \xC3\x89t\xC3\xA9 Ok"},
        {Titlecase("\xC7\x86" "a"), "\xC7\x85" "a"},  // dž takes its title-case form Dž
        {Titlecase(""), ""},
        {Fold("ABC\xC3\x89"), "abc\xC3\xA9"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    EXPECT_TRUE(EqualsNoCase("STR$", "str$"));
    EXPECT_FALSE(EqualsNoCase("STR$", "STR"));
    EXPECT_TRUE(EqualsNoCase(kEte, "\xC3\x89T\xC3\x89"));
    EXPECT_TRUE(StartsWithNoCase("str$(5)", "STR$"));
    EXPECT_TRUE(StartsWithNoCase(kEte + "x", "\xC3\x89T"));
    EXPECT_FALSE(StartsWithNoCase("ST", "STR$"));
    // These three pairs differ only in bit 0x20, exactly as ASCII capitals and small letters do,
    // so a comparison that merely masked that bit would wrongly match them.
    EXPECT_FALSE(StartsWithNoCase("[\\]", "{|}"));  // not letters: no case to ignore
}

// Replace changes the first match only. ReplaceAll goes left to right without overlap and does not
// search what it has inserted: "aaa" with "aa" to "b" gives "ba", and "b" to "bb" ends after one
// step.
TEST(Text, ReplaceFindsIgnoringCase) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Replace("aXbXc", "X", "-"), "a-bXc"},
        {ReplaceAll("aXbXc", "X", "-"), "a-b-c"},
        {ReplaceAll("aXbxc", "x", "-"), "a-b-c"},
        {ReplaceAll("aaaa", "aa", "b"), "bb"},
        {ReplaceAll("aaa", "aa", "b"), "ba"},
        {ReplaceAll("abc", "", "-"), "abc"},
        {Replace("abc", "z", "-"), "abc"},
        {ReplaceAll("ab", "b", "bb"), "abb"},
        {ReplaceAll(kEte, "\xC3\x89", "e"), "ete"},
        {Replace("5\xE2\x84\xAA!", "k", "K"), "5K!"},  // the match is as long as it is in the text
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// Random bytes (valid and invalid UTF-8 mixed) through every operation: no
// read outside the text (run under the sanitizers) and the laws that tie the
// operations together hold.
TEST(Text, AnyBytesKeepTheLaws) {
    std::mt19937 rng(12345);
    // Joined pieces can form new characters: C3 followed by 80 is one valid two-byte character,
    // though each alone is an invalid byte.
    const std::string pieces[] = {"a", "B", ",", " ", "\xC3\xA9", "\xC3\x89", "\xE2\x84\xAA", "k", "\xFF",
                                  "\xC3", "\x80", "\xE3\x80\x80", "\t", "\xF0\x9F\x98\x80", "x"};
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        for (int n = int(rng() % 12); n > 0; --n) s += pieces[rng() % std::size(pieces)];
        std::string sep = pieces[rng() % std::size(pieces)];
        // k runs from -1 to 12 while the text has at most 11 pieces, so counts below zero and past
        // the end both occur.
        int64_t len = Len(s), k = int64_t(rng() % 14) - 1;
        ASSERT_EQ(Left(s, k) + Mid(s, k + 1), s);
        ASSERT_EQ(Left(s, k) + Right(s, len - std::max<int64_t>(k, 0)), s);
        // Mid moves a start below 1 up to 1, then takes what is left, up to 3. With 5 characters
        // and k = 4, 5 - 4 + 1 = 2 remain, so the length is 2.
        ASSERT_EQ(Len(Mid(s, k, 3)), std::min<int64_t>(3, std::max<int64_t>(0, len - std::max<int64_t>(k, 1) + 1)));
        ASSERT_EQ(Len(Uppercase(s)), len);
        ASSERT_EQ(Len(Lowercase(s)), len);
        ASSERT_EQ(Len(Titlecase(s)), len);
        ASSERT_NE(s.find(Trim(s)), std::string::npos);
        auto fields = Split(s, sep);
        ASSERT_EQ(int64_t(fields.size()), s.empty() ? 1 : CountFields(s, sep));
        for (size_t f = 0; f < fields.size(); ++f) ASSERT_EQ(NthField(s, sep, int64_t(f) + 1), fields[f]);
        std::string joined;
        for (size_t f = 0; f < fields.size(); ++f) joined += (f ? sep : "") + fields[f];
        // Joining puts back sep as it is written, so the law needs a separator without case
        // variants: "aXb" split at "x" would be joined as "axb".
        if (Fold(sep) == sep && Uppercase(sep) == sep) {  // no case variants: the matches are sep itself
            ASSERT_EQ(joined, s);
            ASSERT_EQ(ReplaceAll(s, sep, sep), s);
        }
        int64_t at = InStr(s, sep);
        ASSERT_EQ(at == 0, fields.size() == 1);
        if (at > 0) {
            ASSERT_EQ(Left(s, at - 1), fields[0]);
        }
    }
}

namespace {
// The search by its definition: the first character position from start at
// which the folded characters of find follow one another.
int64_t NaiveInStr(int64_t start, const std::string& s, const std::string& find) {
    auto chars = [](const std::string& t) {
        std::vector<std::string> out;
        for (int64_t i = 1; i <= Len(t); ++i) out.push_back(Fold(Mid(t, i, 1)));
        return out;
    };
    const auto a = chars(s), b = chars(find);
    // Without this check an empty find would compare equal at once and give 1 rather than 0.
    if (b.empty()) return 0;
    // Adding b.size() on the left avoids an unsigned subtraction that would wrap around when find
    // is longer than the text.
    for (size_t i = size_t(std::max<int64_t>(start, 1) - 1); i + b.size() <= a.size(); ++i)
        if (std::equal(b.begin(), b.end(), a.begin() + ptrdiff_t(i))) return int64_t(i) + 1;
    return 0;
}
}  // namespace

TEST(Text, LongFindsAreFoundAsShortOnesAre) {
    // Few letters, so that long finds occur; folding pairs (A a, K and the
    // Kelvin sign, s and the long s), a separator and an invalid byte.
    const std::vector<std::string> alphabet = {"a", "A", "b", "k", "K", "\xE2\x84\xAA", "s", "\xC5\xBF", ",", "\xFF"};
    std::mt19937 rng(29);
    auto random = [&](size_t n) {
        std::string t;
        // Every seventh character, from the first on, is drawn from the whole alphabet; the others
        // are only a, A or b, which makes repeats and near matches frequent.
        for (size_t i = 0; i < n; ++i) t += alphabet[rng() % (i % 7 == 0 ? alphabet.size() : 3)];
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string s = random(rng() % 60);
        // Often a piece of s itself, so that it is found.
        std::string find = random(1 + rng() % 20);
        // The start lies within s, so the piece has at least one character; Mid cuts it short near
        // the end, so it may have fewer than the 9 to 20 asked for.
        if (round % 2 && Len(s) > 2) find = Mid(s, 1 + int64_t(rng() % size_t(Len(s))), 9 + int64_t(rng() % 12));
        const int64_t start = int64_t(rng() % 5);
        ASSERT_EQ(InStr(start, s, find), NaiveInStr(start, s, find)) << s << " / " << find;
        std::vector<std::string> fields = Split(s, find);
        ASSERT_EQ(CountFields(s, find), s.empty() ? 0 : int64_t(fields.size())) << s << " / " << find;
        std::string joined;
        for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "-" : "") + fields[i];
        // Unlike the join with sep above, this holds whatever the case of the matches, because
        // each match is replaced by the same "-".
        ASSERT_EQ(ReplaceAll(s, find, "-"), find.empty() ? s : joined) << s << " / " << find;
    }
}

TEST(Text, SearchingTakesTimeLinearInTheText) {
    // The worst cases of a search that tries each place in turn: 2 MiB of
    // "a" against a find of 1 MiB that differs at one end. Tried place by
    // place they take minutes; each is one pass here.
    const std::string s(size_t(2) << 20, 'a');
    // Against a run of a, tailed differs only at its last character and headed only at its first,
    // so one of them is the slow case whichever end a comparison begins from.
    const std::string tailed = std::string((size_t(1) << 20) - 1, 'a') + "b";
    const std::string headed = "b" + std::string((size_t(1) << 20) - 1, 'a');
    // The second text begins with a two-byte character, so it is not pure ASCII and its byte and
    // character positions differ.
    for (const std::string& text : {s, std::string(s).replace(0, 1, "\xC3\xA9")}) {
        for (const std::string& find : {tailed, headed, Uppercase(tailed), Uppercase(headed)}) {
            EXPECT_EQ(InStr(text, find), 0);
            EXPECT_EQ(CountFields(text, find), 1);
            EXPECT_EQ(ReplaceAll(text, find, "x").size(), text.size());
        }
    }
    // Without letters the bytes are compared as they are.
    const std::string dashes(size_t(2) << 20, '-');
    EXPECT_EQ(InStr(dashes, std::string((size_t(1) << 20) - 1, '-') + ","), 0);
    // The comma is character 2097153 and the find is 1048576 long, so the match starts at 2097153
    // - 1048576 + 1 = 1048578, which is the size of dashes less 2^20 plus 2.
    EXPECT_EQ(InStr(dashes + ",", std::string((size_t(1) << 20) - 1, '-') + ","), int64_t(dashes.size() - (size_t(1) << 20) + 2));
    EXPECT_EQ(InStr(s + "b", Uppercase(tailed)), int64_t(s.size() - tailed.size() + 2));
    EXPECT_EQ(NthField(s + "b" + s, tailed, 2), s);
}
