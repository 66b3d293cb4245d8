#include <gtest/gtest.h>

#include "formats/styl/Styl.h"

namespace kl {
namespace {

// Two runs as TextEdit stores them: plain 12-point Geneva from 0, then bold
// italic red 18-point Times from 5.
const std::string kTwoRuns(
    "\x00\x02"
    "\x00\x00\x00\x00" "\x00\x10" "\x00\x0C" "\x00\x03" "\x00" "\x00" "\x00\x0C" "\x00\x00" "\x00\x00" "\x00\x00"
    "\x00\x00\x00\x05" "\x00\x16" "\x00\x11" "\x00\x14" "\x03" "\x00" "\x00\x12" "\xFF\xFF" "\x00\x00" "\x80\x00",
    42);

TEST(StylTest, ParsesRunsField) {
    StyleRuns runs = ParseStyl(kTwoRuns);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (StyleRun{0, 16, 12, 3, 0, 12, 0, 0, 0}));
    EXPECT_EQ(runs[1], (StyleRun{5, 22, 17, 20, StyleRun::Bold | StyleRun::Italic, 18, 0xFFFF, 0, 0x8000}));
    EXPECT_EQ(runs[1].color(), (Color{255, 0, 128}));
}

TEST(StylTest, EncodingGivesTheStoredBytesBack) {
    EXPECT_EQ(EncodeStyl(ParseStyl(kTwoRuns)), kTwoRuns);
    StyleRuns runs = {{0, 14, 11, 0, 0x7F, 9, 1, 2, 3}, {70000, -1, 0, 1024, 0, 144, 65535, 65535, 65535}};
    EXPECT_EQ(ParseStyl(EncodeStyl(runs)), runs);
    EXPECT_EQ(EncodeStyl({}), "");
}

TEST(StylTest, DamagedDataKeepsTheCompleteRuns) {
    const struct {
        std::string data;
        size_t runs;
    } cases[] = {
        {"", 0},
        {"\x00", 0},
        {std::string("\x00\x00", 2), 0},
        {kTwoRuns.substr(0, 2 + 20 + 19), 1},              // second run cut short
        {kTwoRuns.substr(0, 21), 0},                       // first run cut short
        {std::string("\xFF\xFF", 2) + kTwoRuns.substr(2), 2},  // count larger than the data
        {std::string("\x00\x01", 2) + kTwoRuns.substr(2), 1},  // count smaller: the rest is ignored
    };
    for (const auto& c : cases) EXPECT_EQ(ParseStyl(c.data).size(), c.runs) << c.data.size();
}

}  // namespace
}  // namespace kl
