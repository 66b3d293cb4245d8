// The command-line walk shared by the player and the tool.
#include <gtest/gtest.h>

#include "base/ArgumentParser.h"

namespace kl {
namespace {

// What one call of ParseArguments leaves behind, gathered so that each case starts from empty
// values and nothing carries over from the case before.
struct Parsed {
    bool help = false;
    std::string events;
    std::vector<std::string> positionals;
    std::optional<ArgumentError> error;
};

Parsed Parse(const std::vector<std::string>& args, ArgumentRules rules) {
    Parsed p;
    // The option table holds pointers into p, so p must outlive the call; the values land in its
    // fields before it is returned. --help fills the flag pointer, while --events passes null
    // there and gives a string for the argument after it.
    p.error = ParseArguments(args, {{{"--help", "-h"}, &p.help}, {{"--events"}, nullptr, &p.events}}, p.positionals,
                             rules);
    return p;
}

using Kind = ArgumentError::Kind;

TEST(ArgumentParser, WalksOptionsAndPositionalsInOrder) {
    struct Case {
        std::vector<std::string> args;
        ArgumentRules rules;
        bool help;
        std::string events;
        std::vector<std::string> positionals;
    };
    // With unknown options let through, "-x" counts as a positional, so that row yields two.
    const Case cases[] = {
        {{}, {}, false, "", {}},
        {{"-h"}, {}, true, "", {}},
        {{"game", "--help"}, {}, true, "", {"game"}},
        {{"--events", "-"}, {}, false, "-", {}},                    // "-" is a value like any other
        {{"--events", "--help"}, {}, false, "--help", {}},          // a value is taken whatever it looks like
        {{"--events", "a", "--events", "b"}, {}, false, "b", {}},   // the last value counts
        {{"-"}, {}, false, "", {"-"}},                              // "-" alone is positional
        {{"a", "b"}, {.maxPositionals = 2}, false, "", {"a", "b"}},
        {{"-x", "a"}, {.rejectUnknownOptions = false}, false, "", {"-x", "a"}},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args, c.rules);
        EXPECT_FALSE(p.error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.help, c.help) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.events, c.events) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.positionals, c.positionals) << ::testing::PrintToString(c.args);
    }
}

// The walk goes from left to right and reports the earliest fault. For "a", "b", "--bogus" with
// one positional allowed, "b" is one too many and "--bogus" is not reached; for "--bogus",
// "--events" the missing value goes unmentioned.
TEST(ArgumentParser, StopsAtTheFirstFault) {
    struct Case {
        std::vector<std::string> args;
        ArgumentRules rules;
        Kind kind;
        std::string argument;
    };
    const Case cases[] = {
        {{"--events"}, {}, Kind::MissingValue, "--events"},
        {{"game", "--bogus"}, {}, Kind::UnknownOption, "--bogus"},
        {{"-x"}, {}, Kind::UnknownOption, "-x"},
        {{"a", "b", "--bogus"}, {.maxPositionals = 1}, Kind::ExtraArgument, "b"},
        {{"a", "-x"}, {.maxPositionals = 1, .rejectUnknownOptions = false}, Kind::ExtraArgument, "-x"},
        {{"--bogus", "--events"}, {}, Kind::UnknownOption, "--bogus"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args, c.rules);
        // ASSERT, not EXPECT: the lines below dereference the error, which must hold a value.
        ASSERT_TRUE(p.error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.error->kind, c.kind) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.error->argument, c.argument) << ::testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace kl

namespace kl {
namespace {

TEST(ArgumentParser, ARepeatableOptionKeepsEveryValueInOrder) {
    std::vector<std::string> breaks, positionals;
    // The fourth member is a vector that grows with each use, where the string of --events keeps
    // the last value. The second --break takes "--help" as its value, so "game" stays the only
    // positional.
    auto error = ParseArguments({"--break", "Card 1, Button 1:2", "game", "--break", "--help"},
                                {{{"--break"}, nullptr, nullptr, &breaks}}, positionals);
    EXPECT_FALSE(error);
    EXPECT_EQ(breaks, (std::vector<std::string>{"Card 1, Button 1:2", "--help"}));
    EXPECT_EQ(positionals, std::vector<std::string>{"game"});
    error = ParseArguments({"--break"}, {{{"--break"}, nullptr, nullptr, &breaks}}, positionals);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ArgumentError::Kind::MissingValue);
}

}  // namespace
}  // namespace kl
