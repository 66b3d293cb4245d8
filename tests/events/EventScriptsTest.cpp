// Each window event runs the current card's script and then, while the game
// still runs, the game's global script, with their location texts.
#include <gtest/gtest.h>

#include "events/Support.h"
#include "support/UnavailableInput.h"

using namespace kl;

namespace {
// One event with the two script slots it should reach. The suffix follows "Card 2" in the card
// script's location, while global is the whole location of the global script.
struct Row {
    const char* events;
    int cardSlot;
    const char* suffix;
    int globalSlot;
    const char* global;
};
// The Mouse Up and Mouse Drag rows start with a press, since both events follow only a claimed
// press.
const Row kRows[] = {
    {"key a", kCardKeyDown, ", Key Down Event", kGlobalKeyDown, "Global Key Down Event"},
    {"move 50 50", kCardMouseMove, ", Mouse Move Event", kGlobalMouseMove, "Global Mouse Move Event"},
    {"enter", kCardMouseEnter, ", Mouse Enter Event", kGlobalMouseEnter, "Global Mouse Enter Event"},
    {"exit", kCardMouseExit, ", Mouse Exit Event", kGlobalMouseExit, "Global Mouse Exit Event"},
    {"click 50 50", kCardMouseDown, ", Mouse Down Event", kGlobalMouseDown, "Global Mouse Down Event"},
    {"down 50 50\nup 60 60", kCardMouseUp, ", Mouse Up Event", kGlobalMouseUp, "Global Mouse Up Event"},
    {"down 50 50\ndrag 60 60", kCardMouseDrag, ", Mouse Drag Event", kGlobalMouseDrag, "Global Mouse Drag Event"},
    {"window 30 40", kCardMoved, ", Moved Event", kGlobalMoved, "Global Moved Event"},
};

// Card 2 is on show, which gives the expected locations their "Card 2". mayDoMoved is set by hand
// because a window move runs no Moved script until it is true.
struct Shown : test::EventGame {
    Shown() {
        w().ChangeCard(2);
        w().events.mayDoMoved = true;
    }
};
}  // namespace

TEST(EventScripts, CardScriptThenGlobalScriptWithTheirLocations) {
    for (const Row& r : kRows) {
        Shown g;  // the card script fails: the global script does not run
        // FAIL is no command, so it raises an error that carries the script's location: one
        // failing script shows both which slot ran and the text it was given.
        g.card(2).Scripts[size_t(r.cardSlot)] = "FAIL";
        g.game.GlobalScripts[size_t(r.globalSlot)] = test::EventGame::Log("global");
        g.events(r.events);
        EXPECT_EQ(g.firstErrorLocation(), std::string("Card 2") + r.suffix) << r.events;
        EXPECT_EQ(g.log(), "") << r.events;

        Shown h;  // the global script runs after the card's, also after an empty card script
        h.card(2).Scripts[size_t(r.cardSlot)] = test::EventGame::Log("card");
        h.game.GlobalScripts[size_t(r.globalSlot)] = "FAIL";
        h.events(r.events);
        EXPECT_EQ(h.firstErrorLocation(), r.global) << r.events;
        EXPECT_EQ(h.log(), "card,") << r.events;
        Shown e;
        e.game.GlobalScripts[size_t(r.globalSlot)] = test::EventGame::Log("global");
        e.events(r.events);
        EXPECT_EQ(e.log(), "global,") << r.events;
    }
}

TEST(EventScripts, NothingRunsBeforeTheFirstCardAndMovedWaitsForStartUp) {
    for (const Row& r : kRows) {
        test::EventGame g;
        // The flag is set here so that the Moved row is held back by the want of a card alone.
        g.w().events.mayDoMoved = true;
        g.game.GlobalScripts[size_t(r.globalSlot)] = test::EventGame::Log("global");
        g.events(r.events);
        EXPECT_EQ(g.log(), "") << r.events;
    }
    // With a card on show and the flag unset, the first move is dropped, not kept for later: after
    // the second move the log holds "moved," once.
    test::EventGame g;
    g.w().ChangeCard(1);
    g.game.GlobalScripts[kGlobalMoved] = test::EventGame::Log("moved");
    g.events("window 10 10\n");
    EXPECT_EQ(g.log(), "");
    g.w().events.mayDoMoved = true;
    g.events("window 20 20\n");
    EXPECT_EQ(g.log(), "moved,");
}

TEST(EventScripts, PressClaimingDecidesWhetherDragAndUpFollow) {
    Shown g;
    g.card(2).Scripts[kCardMouseDown] = test::Script("QUIT");
    g.game.GlobalScripts[kGlobalMouseDown] = test::EventGame::Log("down");
    g.game.GlobalScripts[kGlobalMouseUp] = test::EventGame::Log("up");
    g.events("down 50 50\ndrag 60 60\nup 60 60\n");
    EXPECT_EQ(g.log(), "");  // the card script quit: no global script, the press is not claimed
    EXPECT_FALSE(g.game.Running);

    Shown h;
    auto a = std::make_shared<KLClickArea>();
    a->left = a->top = 0;
    a->width = a->height = 40;
    a->enabled = true;
    a->clicknum = 3;
    a->Script = test::EventGame::Log("area");
    h.card(2).ClickAreas.push_back(a);
    h.card(2).Scripts[kCardMouseUp] = test::EventGame::Log("cardup");
    h.game.GlobalScripts[kGlobalMouseUp] = test::EventGame::Log("up");
    h.game.GlobalScripts[kGlobalMouseDrag] = test::EventGame::Log("drag");
    // While the area is pressed, the drag does not reach the global Mouse Drag script. Released
    // outside, at picture 95, the press passes on to the card's and the global Mouse Up scripts;
    // released inside, at 15, it runs the area's script and neither of them, so the log grows by
    // "area," alone.
    h.events("down 20 20\ndrag 100 100\nup 100 100\n");  // released outside the pressed area
    EXPECT_EQ(h.log(), "cardup,up,");
    h.events("down 20 20\ndrag 30 30\nup 20 20\n");
    EXPECT_EQ(h.log(), "cardup,up,area,");
}

TEST(EventScripts, KeySetsKeyBeforeTheScriptsRun) {
    Shown g;
    // The script copies KEY$ into L$, from which the log is read, so a key stored only after the
    // scripts would leave the log without the escape character.
    g.card(2).Scripts[kCardKeyDown] = test::Script("LETS L$ = KEY$");
    g.events("key escape\n");
    EXPECT_EQ(g.log(), "\x1b");
}

TEST(EventScripts, CloseRunsTheCloseScriptsOnceAndQuits) {
    Shown g;
    g.card(2).Scripts[kCardClose] = test::EventGame::Log("closecard");
    g.game.GlobalScripts[kGlobalCloseGame] = test::EventGame::Log("closegame");
    g.events("close\n");
    EXPECT_EQ(g.log(), "closecard,closegame,");
    g.w().onClose();  // the window closing again while the game ends runs nothing
    EXPECT_EQ(g.log(), "closecard,closegame,");
    EXPECT_TRUE(g.platform.quitRequested());
}

TEST(EventScripts, InputThatCannotBeMadeIsNotedWithItsLine) {
    for (const test::UnavailableInput& c : test::kUnavailableInput) {
        // Each input gets a new game because the whole list of warnings is compared: exactly one
        // is expected, and one left from an earlier input would fail the next.
        test::EventGame g;
        g.w().SetUpMenus();
        g.w().ChangeCard(1);
        g.events(c.events);
        EXPECT_EQ(g.player.warnings(), std::vector<std::string>{c.warning}) << c.events;
    }
}
