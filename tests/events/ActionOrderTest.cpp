// Click-area and button actions: menu command, sound, script, card change,
// in that order; menu commands; the start-up timer.
#include <gtest/gtest.h>

#include "events/Support.h"

using namespace kl;

namespace {
// Proves the order of an action's effects by letting scripts append words to the game variable L$
// and comparing the whole string. The fixture gives its three cards and three of the global slots
// a logging script, so a word in the log names the script that ran. Click areas are driven by
// played events, buttons and menu commands also by direct calls. Where a test plants FAIL as a
// script, the location of the first error tells which script was run and how it is named.
struct ActionGame : test::EventGame {
    ActionGame() : EventGame(3) {
        for (int c = 1; c <= 3; ++c) {
            card(c).Scripts[kCardOpen] = Log("open" + std::to_string(c));
            card(c).Scripts[kCardClose] = Log("close" + std::to_string(c));
        }
        game.GlobalScripts[kGlobalNewGame] = Log("new");
        game.GlobalScripts[kGlobalOpenGameMenu] = Log("opengame");
        game.GlobalScripts[kGlobalSaveGame] = Log("save");
        w().ChangeCard(1);
        platform.advanceTicks(1);  // the start-up timer: card 1's open script
        // Emptied only after the tick: card 1's open script logs at that point, and clearing
        // sooner would leave open1 at the head of the logs compared below.
        w().engine.vars->strvars.Set("L$", "");
    }
    std::shared_ptr<KLClickArea> area(int num) {
        auto a = std::make_shared<KLClickArea>();
        // The position stays at its default; the tests' click at 20, 20 falls within this size.
        a->width = a->height = 100;
        a->enabled = true;
        a->clicknum = num;
        card(1).ClickAreas.push_back(a);
        return a;
    }
};
}  // namespace

TEST(Actions, ClickAreaRunsMenuCommandScriptThenCardChange) {
    ActionGame g;
    auto a = g.area(4);
    a->dothemenu = true;
    // Menu command 2 runs the save-game global script, hence "save" at the head of the log.
    a->domenu = 2;
    a->Script = test::Script("LETN seen = ClickNum\nLETS L$ = L$ + \"script,\"\nGOTOCARD 2");
    a->gotocard = 3;
    g.events("click 20 20\n");
    // The script's own card change does not cancel the area's, which follows it.
    EXPECT_EQ(g.log(), "save,script,close1,open2,close2,open3,");
    EXPECT_EQ(g.num("seen"), 4);
    EXPECT_EQ(g.w().card, 3);
}

TEST(Actions, ClickAreaScriptLocationNamesTheAreasNumber) {
    ActionGame g;
    // The 7 in the location comes from clicknum; by its place in the list this area would be the
    // first.
    g.area(7)->Script = "FAIL";
    g.events("click 20 20\n");
    EXPECT_EQ(g.firstErrorLocation(), "Card 1, Click-Area 7");
}

TEST(Actions, ButtonRunsMenuCommandScriptThenCardChangeUnlessTheGameEnded) {
    ActionGame g;
    auto& b = *g.card(1).Buttons[3];
    b.Caption = "Go";
    b.DoTheMenu = true;
    b.Domenu = 0;
    b.Script = test::EventGame::Log("button");
    b.GoToCard = 2;
    g.card(1).NumButtons = 3;
    g.w().ChangeCard(1);
    // Showing card 1 again logs as well, so L$ is emptied a second time.
    g.w().engine.vars->strvars.Set("L$", "");
    g.events("button 3\n");
    EXPECT_EQ(g.log(), "new,button,close1,open2,");

    ActionGame q;
    auto& qb = *q.card(1).Buttons[1];
    qb.Script = test::Script("QUIT");
    qb.GoToCard = 2;
    // GameButton_Action counts from 0 and Buttons from 1, so 0 acts on Buttons[1]; the played
    // event "button 3" above counts from 1.
    q.w().GameButton_Action(0);
    EXPECT_EQ(q.w().card, 1);
    EXPECT_EQ(q.log(), "close1,");  // the close scripts of the ending game, no card change

    ActionGame loc;
    loc.card(1).Buttons[2]->Script = "FAIL";
    loc.w().GameButton_Action(1);
    EXPECT_EQ(loc.firstErrorLocation(), "Card 1, Button 2");
}

TEST(Actions, MenuCommandsRunTheirGlobalScripts) {
    const std::pair<int, const char*> rows[] = {{0, "Global New Game Menu Event"},
                                                {1, "Global Open Game Menu Event"},
                                                {2, "Global Save Game Menu Event"}};
    const int slots[] = {kGlobalNewGame, kGlobalOpenGameMenu, kGlobalSaveGame};
    for (int i = 0; i < 3; ++i) {
        // A new game for each row, because only the first error's location is looked at.
        ActionGame g;
        g.game.GlobalScripts[size_t(slots[i])] = "FAIL";
        g.w().HandleDoMenu(rows[i].first);
        EXPECT_EQ(g.firstErrorLocation(), rows[i].second);
    }
    ActionGame g;
    // Numbers outside the menu commands are ignored without a script or an error; 3 below quits,
    // which runs the current card's close script.
    g.w().HandleDoMenu(5);
    g.w().HandleDoMenu(-1);
    EXPECT_EQ(g.log(), "");
    g.w().HandleDoMenu(3);
    EXPECT_EQ(g.log(), "close1,");
    EXPECT_FALSE(g.game.Running);
}

TEST(Actions, StartUpTimerRunsTheGamesThenTheCardsOpenScript) {
    test::EventGame g;
    g.game.GlobalScripts[kGlobalOpenGame] = test::EventGame::Log("game");
    g.card(1).Scripts[kCardOpen] = test::EventGame::Log("card");
    g.w().ChangeCard(1);
    EXPECT_EQ(g.log(), "");  // not during the card change
    g.platform.advanceTicks(1);
    EXPECT_EQ(g.log(), "game,card,");
    // Another 60 ticks add nothing: the start-up timer does its work once.
    g.platform.advanceTicks(60);
    EXPECT_EQ(g.log(), "game,card,");

    test::EventGame q;
    // QUIT in the game's open script ends the game before the card's open script gets its turn.
    q.game.GlobalScripts[kGlobalOpenGame] = test::Script("QUIT");
    q.card(1).Scripts[kCardOpen] = test::EventGame::Log("card");
    q.w().ChangeCard(1);
    q.platform.advanceTicks(1);
    EXPECT_EQ(q.log(), "");

    test::EventGame loc;
    loc.card(1).Scripts[kCardOpen] = "FAIL";
    loc.w().ChangeCard(1);
    loc.platform.advanceTicks(1);
    EXPECT_EQ(loc.firstErrorLocation(), "Card 1, Open Card Event");
}
