// The number field's key filter, paste filter and character limit.
#include <gtest/gtest.h>

#include <string>

#include "shell/NumberField.h"

using namespace kl;
using Answer = NumberField::KeyAnswer;

namespace {

struct Mode {
    bool number = true, integers = false, plusMinus = true;
};

NumberField Field(Mode m, int limit = 0) {
    NumberField f;
    f.NumberMode = m.number;
    f.IntegersOnly = m.integers;
    f.PlusMinusAllowed = m.plusMinus;
    f.LimitText = limit;
    return f;
}

// Types keys one by one at the end of the text, as a person would.
std::string TypeAtEnd(NumberField& f, const std::string& keys) {
    std::string text;
    for (char k : keys) {
        std::string key(1, k);
        if (f.KeyDown(key, text, int(text.size())) == Answer::Refuse) continue;
        text += key;
        text = f.TextChange(text);
    }
    return text;
}

}  // namespace

TEST(NumberField, KeyRows) {
    struct Case {
        const char* key;
        const char* text;
        int selStart;
        Mode mode;
        Answer answer;
        bool blocks;  // blocktextchange after the key
    } cases[] = {
        {"7", "", 0, {}, Answer::Accept, true},
        {"\x1c", "12", 1, {}, Answer::Accept, false},   // left arrow
        {"\x1f", "12", 1, {}, Answer::Accept, false},   // down arrow
        {" ", "12", 2, {}, Answer::Accept, false},      // the space
        {"\x08", "12", 2, {}, Answer::Accept, true},    // backspace
        {"\x7f", "12", 0, {}, Answer::Accept, true},    // forward delete
        {"\r", "12", 2, {}, Answer::Accept, true},
        {"\x03", "12", 2, {}, Answer::Accept, true},    // Enter
        {"\t", "12", 2, {}, Answer::AcceptTab, false},
        {".", "12", 2, {}, Answer::Accept, true},
        {".", "1.5", 3, {}, Answer::Refuse, false},     // a second point
        {".", "12", 2, {true, true, true}, Answer::Refuse, false},  // integers only
        {"-", "12", 2, {}, Answer::Refuse, false},      // not at the start
        {"-", "12", 0, {}, Answer::Accept, true},
        {"+", "", 0, {}, Answer::Accept, true},
        {"+", "", 0, {true, false, false}, Answer::Refuse, false},
        {"a", "", 0, {}, Answer::Refuse, false},
        {",", "1", 1, {}, Answer::Refuse, false},
        {"\x1b", "1", 1, {}, Answer::Refuse, false},    // escape
        {"\x01", "1", 1, {}, Answer::Refuse, false},    // home
        {"\xc3\xa9", "1", 1, {}, Answer::Refuse, false},  // é
        {"a", "", 0, {false}, Answer::Accept, false},   // no number mode: everything
        {"-", "12", 2, {false}, Answer::Accept, false},
    };
    for (const auto& c : cases) {
        NumberField f = Field(c.mode);
        f.blocktextchange = true;  // every key starts by clearing it
        if (!c.mode.number) f.blocktextchange = false;
        EXPECT_EQ(f.KeyDown(c.key, c.text, c.selStart), c.answer) << "key " << int((unsigned char)c.key[0]);
        EXPECT_EQ(f.blocktextchange, c.blocks) << "key " << int((unsigned char)c.key[0]);
    }
}

TEST(NumberField, TypingRefusesASecondPoint) {
    NumberField f = Field({});
    EXPECT_EQ(TypeAtEnd(f, "1.5."), "1.5");
    NumberField g = Field({});
    // Typed, the "-" comes at the insertion point 0 (the refused "a" typed nothing).
    EXPECT_EQ(TypeAtEnd(g, "a-1b2.3.4"), "-12.34");
}

TEST(NumberField, PasteRows) {
    struct Case {
        const char* pasted;
        Mode mode;
        const char* kept;
    } cases[] = {
        {"a-1b2.3.4", {}, "12.34"},       // letters, a late "-", a second "."
        {"-1.5", {}, "-1.5"},
        {"+7", {}, "+7"},
        {"-7", {true, false, false}, "7"},
        {"3.14", {true, true, true}, "314"},
        {"1 2", {}, "1 2"},               // a space is kept
        {"1\r2\x08", {}, "1\r2\x08"},      // the edit codes are kept
        {"x\xc3\xa9y", {}, ""},
        {"a-1b2.3.4", {false}, "a-1b2.3.4"},  // no number mode: as pasted
    };
    for (const auto& c : cases) {
        NumberField f = Field(c.mode);
        EXPECT_EQ(f.Paste("", 0, 0, c.pasted), c.kept) << c.pasted;
    }
}

TEST(NumberField, ATypedChangeIsNotFilteredAgain) {
    NumberField f = Field({});
    ASSERT_EQ(f.KeyDown("5", "", 0), Answer::Accept);
    EXPECT_EQ(f.TextChange("x5"), "x5");  // the change the key caused
    EXPECT_FALSE(f.blocktextchange);
    EXPECT_EQ(f.TextChange("x5"), "5");   // the next one is filtered
}

TEST(NumberField, PasteReplacesTheSelectionAndKeepsToTheLimit) {
    NumberField f = Field({false}, 5);
    EXPECT_EQ(f.Paste("abc", 1, 1, "XYZW"), "aXYZc");      // room for three more
    EXPECT_EQ(f.Paste("abcde", 0, 5, "1234567"), "12345");  // the selection makes room
    EXPECT_EQ(f.Paste("abcde", 5, 0, "z"), "abcde");        // full
    NumberField n = Field({}, 5);
    EXPECT_EQ(n.Paste("", 0, 0, "a-1b2.3.4"), "12");        // cut first, then filtered
    NumberField u = Field({false}, 2);
    EXPECT_EQ(u.Paste("", 0, 0, "\xc3\xa9t\xc3\xa9"), "\xc3\xa9t");  // characters, not bytes
    EXPECT_EQ(u.Limited("abc"), "ab");
    EXPECT_EQ(Field({false}).Limited("abc"), "abc");  // 0: no limit
}
