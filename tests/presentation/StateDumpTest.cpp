/*
 * Sets up a one-card game with a title, field text, two buttons and a sprite, then searches the
 * JSON text from DumpState for each part, so key order and spacing count as well as values.
 */
#include <gtest/gtest.h>

#include "automation/StateDump.h"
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
    // The card is filled in before it is shown, so that its text and caption reach the window
    // being dumped.
    g.w().ChangeCard(1);
    auto s = PutSprite(g, 7, Solid(4, 3, Color::black()), 10, 20);
    s->Name = "Key";
    std::string j = DumpState(g.game);
    EXPECT_NE(j.find(R"("title":"Quest")"), std::string::npos) << j;
    EXPECT_NE(j.find(R"("geometry":{"left":)"), std::string::npos);
    EXPECT_NE(j.find(R"("text":"Hi","selstart":0,"sellength":0,"readonly":true)"), std::string::npos) << j;
    EXPECT_NE(j.find(R"({"geometry":{"left":279,"top":303,"width":129,"height":20},"caption":"North","visible":true)"),
              std::string::npos)
        << j;
    EXPECT_NE(j.find(R"({"slot":7,"name":"Key","x":10,"y":20,"width":4,"height":3)"), std::string::npos) << j;
}

}  // namespace
}  // namespace kl::test
