#include <gtest/gtest.h>

#include <sstream>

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
    // The card's new text, caption and button count are set before this call, which brings them
    // into the window that the dump describes.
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
    // The JSON array counts from 0, so button 2 is at index 1.
    const Json& north = j["buttons"][1];
    EXPECT_EQ(north["geometry"], (Json{{"left", 279}, {"top", 303}, {"width", 129}, {"height", 20}})) << j;
    EXPECT_EQ(north["caption"], "North");
    EXPECT_EQ(north["visible"], true);
    // Just the slot in use is listed, and the entry gives its number, 7, since its place in the
    // array does not.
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
    // Puts a bad byte in a variable's name and another in its value, as both end up in the dump.
    g.w().engine.vars->strvars.Set("k\x80$", "\xC3");
    const std::string line = Transcript::Line(DumpState(g.game));
    Json back = Json::parse(line);  // throws on text that is not UTF-8
    EXPECT_EQ(back["window"]["title"], "Qu\xEF\xBF\xBDst");
    EXPECT_EQ(back["field"]["text"], "caf\xEF\xBF\xBD");
    // The replacement character is EF BF BD in UTF-8 and shares no byte with this set, so a match
    // would mean that a raw byte got through.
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

namespace kl::test {
namespace {

// A player's transcript writes its records and keeps none; its state record
// is streamed, and reads as the same line the kept record would give.
TEST(StateDump, APlayersTranscriptKeepsNoRecordAndStreamsTheSameStateLine) {
    TestGame g(1);
    g.w().Open();
    g.w().ChangeCard(1);
    g.run("LETN Score = 5\nLETS Name$ = \"Ro\" + CHR$(255) + \"bin\"\nLETS a$ = \"\"\nDIM Board(3)\nLETN Board(2) = 0.25\n"
          "DIM empty(0)");
    g.platform.textWindow().show("Notes", "text", {0, 0, 100, 100});
    Transcript kept;
    RecordState(kept, 9, g.game);
    ASSERT_EQ(kept.records().size(), 1u);
    std::ostringstream out;
    Transcript streamed;
    streamed.setStream(&out);
    streamed.keepRecords(false);
    for (int i = 0; i < 1000; ++i) streamed.record(1, "prompt", {{"answer", "x"}});
    RecordState(streamed, 9, g.game);
    EXPECT_TRUE(streamed.records().empty());
    const std::string text = out.str();
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), Transcript::Line(kept.records()[0]) + "\n");
    // Without a stream and without keeping, nothing is built at all.
    Transcript none;
    none.keepRecords(false);
    none.record(1, "prompt");
    EXPECT_TRUE(none.records().empty());
}

}  // namespace
}  // namespace kl::test
