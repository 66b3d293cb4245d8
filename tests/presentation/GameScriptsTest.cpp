// The game's scripts as the debugger lists them: each with the location
// the player runs it at, in the game's order, empty ones left out.
#include <gtest/gtest.h>

#include "presentation/GameMenuItem.h"
#include "presentation/GameScripts.h"
#include "script/Method.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

TEST(GameScripts, ListsEveryScriptByItsLocation) {
    TestGame g(2);
    g.game.GlobalScripts[kGlobalOpenGame] = "BEEP";
    g.game.GlobalScripts[kGlobalNewGame] = "BEEP";
    g.card(2).Scripts[kCardOpen] = "BEEP";
    g.card(2).NumButtons = 1;
    // Buttons are numbered from 1, so the single button NumButtons allows is Buttons[1].
    g.card(2).Buttons[1]->Script = "BEEP";
    auto area = std::make_shared<KLClickArea>();
    area->clicknum = 4;
    area->Script = "BEEP";
    // Card 1 gets its script after card 2, yet is expected before it: the list goes by card
    // number, not by the order of filling.
    g.card(1).ClickAreas.push_back(area);
    auto m = std::make_shared<KLMethod>();
    m->Name = "TOTAL";
    m->ReturnType = 1;
    m->Script = "RETURN 1";
    g.game.Methods.push_back(m);
    auto item = std::make_shared<KLGameMenuItem>();
    item->text = "Hint";
    item->script = "BEEP";
    g.game.GameMenuItems.push_back(item);

    const std::vector<GameScript> list = GameScripts(g.game);
    std::vector<std::string> locations;
    for (const GameScript& s : list) locations.push_back(s.location);
    EXPECT_EQ(locations, (std::vector<std::string>{"Global Open Game Event", "Global New Game Script",
                                                   "Card 1, Click-Area 4", "Card 2, Open Card Event", "Card 2, Button 1",
                                                   "TOTAL Function", "Hint Menu Item"}));
    // A script reached from two places is one entry: `location` names one place and `also` holds
    // the other.
    EXPECT_EQ(list[1].also, std::vector<std::string>{"Global New Game Menu Event"});
    EXPECT_EQ(list[2].card, 1);
    EXPECT_EQ(list[4].card, 2);
    // The function belongs to no card, so its card number is 0.
    EXPECT_EQ(list[5].card, 0);
    // A carriage return ends a line, and what follows the last one still counts: two returns give
    // three lines, the third empty.
    EXPECT_EQ(ScriptLines("A\rB\r"), (std::vector<std::string>{"A", "B", ""}));
}

}  // namespace
}  // namespace kl::test
