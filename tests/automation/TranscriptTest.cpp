// Transcript lines: "t" and "type" first, the fields in their order, and
// always valid JSON whatever bytes a game puts in a text.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/Transcript.h"
#include "support/Records.h"

namespace kl::test {
namespace {

TEST(Transcript, LinesKeepTheFieldOrderAndReadBack) {
    std::ostringstream out;
    Transcript t;
    t.setStream(&out);
    t.record(7, "sound", {{"action", "play"}, {"name", "Bell"}});
    t.record(9, "beep");
    EXPECT_EQ(out.str(), "{\"t\":7,\"type\":\"sound\",\"action\":\"play\",\"name\":\"Bell\"}\n{\"t\":9,\"type\":\"beep\"}\n");
    EXPECT_EQ(ParseRecords(out.str()), t.records());
    ASSERT_EQ(t.ofType("beep").size(), 1u);
    EXPECT_EQ(t.ofType("beep")[0]["t"], 9);
}

TEST(Transcript, AnyTextGivesAValidLine) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"line\rnext\n\"quoted\"\\", "line\rnext\n\"quoted\"\\"},
        {std::string("nul\0and\x1f", 8), std::string("nul\0and\x1f", 8)},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},  // not UTF-8: the replacement character
        {"cut \xC3", "cut \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        Transcript t;
        t.setStream(&out);
        t.record(0, "speak", {{"text", c.text}});
        auto records = ParseRecords(out.str());
        ASSERT_EQ(records.size(), 1u) << out.str();
        EXPECT_EQ(records[0]["text"], c.expected) << out.str();
    }
}

}  // namespace
}  // namespace kl::test
