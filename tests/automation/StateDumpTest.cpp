#include <gtest/gtest.h>

#include "automation/StateDump.h"
#include "automation/Transcript.h"
#include "script/VariableStores.h"
#include "presentation/Helpers.h"

namespace kl::test {
namespace {

TEST(StateDump, HoldsTheWindowFieldButtonsAndSpriteSlots) {
    TestGame g(1);
    g.game.settings.thegamename = "Quest";
    g.w().Open();
    g.card(1).NumButtons = 2;
    g.card(1).Buttons[2]->Caption = "North";
    g.card(1).Text = "Hi";
    g.w().ChangeCard(1);
    auto s = PutSprite(g, 7, Solid(4, 3, Color::black()), 10, 20);
    s->Name = "Key";
    Json j = DumpState(g.game);
    EXPECT_EQ(j["window"]["title"], "Quest") << j;
    EXPECT_TRUE(j["window"]["geometry"].contains("left")) << j;
    const Json& field = j["field"];
    EXPECT_EQ(field["text"], "Hi") << j;
    EXPECT_EQ(field["selstart"], 0);
    EXPECT_EQ(field["sellength"], 0);
    EXPECT_EQ(field["readonly"], true);
    const Json& north = j["buttons"][1];
    EXPECT_EQ(north["geometry"], (Json{{"left", 279}, {"top", 303}, {"width", 129}, {"height", 20}})) << j;
    EXPECT_EQ(north["caption"], "North");
    EXPECT_EQ(north["visible"], true);
    ASSERT_EQ(j["spriteslots"].size(), 1u) << j;
    const Json& key = j["spriteslots"][0];
    EXPECT_EQ(key["slot"], 7);
    EXPECT_EQ(key["name"], "Key");
    EXPECT_EQ(key["x"], 10);
    EXPECT_EQ(key["y"], 20);
    EXPECT_EQ(key["width"], 4);
    EXPECT_EQ(key["height"], 3);
}

TEST(StateDump, BytesThatAreNotUtf8BecomeReplacementCharactersInTheLine) {
    TestGame g(1);
    g.game.settings.thegamename = "Qu\xFFst";
    g.w().Open();
    g.card(1).Text = "caf\xE9";  // Mac OS Roman or Latin-1 left as it was
    g.w().ChangeCard(1);
    g.w().engine.vars->strvars.Set("k\x80$", "\xC3");
    const std::string line = Transcript::Line(DumpState(g.game));
    Json back = Json::parse(line);  // throws on text that is not UTF-8
    EXPECT_EQ(back["window"]["title"], "Qu\xEF\xBF\xBDst");
    EXPECT_EQ(back["field"]["text"], "caf\xEF\xBF\xBD");
    EXPECT_EQ(line.find_first_of("\x80\xC3\xE9\xFF"), std::string::npos) << line;  // names and values too
    EXPECT_EQ(g.w().win.field().text(), "caf\xE9");  // the game keeps its bytes
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

TEST(StateDump, HoldsTheVariablesStringsAndArraysByTheirNames) {
    TestGame g(1);
    // "5+" ends with an empty operand, which makes a nameless variable of 0: not the game's.
    g.run("LETN Score = 5+\nLETN half = 0.5\nLETS Name$ = \"Robin\"\nDIM Board(3)\nLETN Board(2) = 7");
    Json j = DumpState(g.game);
    EXPECT_EQ(j["numvars"], (Json{{"half", 0.5}, {"Score", 5}})) << j;
    EXPECT_EQ(j["strvars"], (Json{{"Name$", "Robin"}})) << j;
    EXPECT_EQ(j["numarrays"], (Json{{"Board", Json::array({0, 7, 0})}})) << j;
    // A million elements stay one line.
    g.run("DIM big(1000000)");
    std::string line = Transcript::Line(DumpState(g.game));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(DumpState(g.game)["numarrays"]["big"].size(), 1000000u);
}

}  // namespace
}  // namespace kl::test
