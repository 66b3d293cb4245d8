/*
 * Checks the menu bar that a game's settings and its own menu items produce, and what choosing an
 * item does. A test changes the settings, has the menus built, then looks items up by name in the
 * platform's bar or chooses them. The effect of a choice is read from its return value, from the
 * game's Running flag and the platform's quit request, or from the error of a script that fails on
 * purpose, whose location tells which script ran.
 */
#include <gtest/gtest.h>

#include "base/Menus.h"
#include "events/RuntimeMenu.h"
#include "presentation/GameMenuItem.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;

namespace {
// The game's name and its one menu item are in place before any menu is built; building is left to
// the tests, so that each can alter the settings first.
struct MenuGame : test::TestGame {
    MenuGame() {
        game.settings.thegamename = "Maze";
        game.settings.GameMenuName = "Maze";
        auto hints = std::make_shared<KLGameMenuItem>();
        hints->text = "Hints";
        hints->commandKey = "H";
        game.GameMenuItems.push_back(hints);
    }
    MenuBar& bar() { return platform.menuBar(); }
    // The name must be one the bar holds, since the pointer found is followed unchecked.
    MenuItem& item(const char* name) { return *bar().item(name); }
};
}  // namespace

TEST(Menus, BarHoldsEveryItemWithTextAndCommandKey) {
    MenuGame g;
    RuntimeMenu::Build(g.game);
    RuntimeMenu::Build(g.game);  // once only
    ASSERT_EQ(g.bar().menus().size(), 4u);
    const std::tuple<const char*, const char*, const char*> items[] = {
        {"FileNew", "New", "N"},        {"FileOpen", "Open\u2026", "O"}, {"FileClose", "Close", "W"},
        {"FileSave", "Save", "S"},      {"FileQuit", "Quit", "Q"},       {"EditUndo", "Undo", "Z"},
        {"EditCut", "Cut", "X"},        {"EditCopy", "Copy", "C"},       {"EditPaste", "Paste", "V"},
        {"EditClear", "Delete", ""},    {"EditSelectAll", "Select All", "A"},
        {"GameHelp", "Maze Help", "?"}, {"AboutGame", "About Maze\u2026", ""},
    };
    for (auto& [name, text, key] : items) {
        ASSERT_TRUE(g.bar().item(name)) << name;
        EXPECT_EQ(g.item(name).text(), text) << name;
        EXPECT_EQ(g.item(name).commandKey(), key) << name;
    }
    // Each menu holds more items than the table names: 7 against 5 in File, 7 against 6 in Edit
    // and 3 against 2 in Help. Building twice without a guard would raise these counts.
    EXPECT_EQ(g.bar().menu("FileMenu")->items().size(), 7u);
    EXPECT_EQ(g.bar().menu("EditMenu")->items().size(), 7u);
    EXPECT_EQ(g.bar().menu("HelpMenu")->items().size(), 3u);
}

TEST(Menus, SettingsDecideVisibility) {
    struct Case {
        bool newMenu, openSave, gameMenu;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false}, Case{true, true, true}}) {
        MenuGame g;
        g.game.settings.HasNewMenu = c.newMenu;
        g.game.settings.HasOpenSaveMenus = c.openSave;
        g.game.settings.HasGameMenu = c.gameMenu;
        g.w().SetUpMenus();
        EXPECT_EQ(g.item("FileNew").visible(), c.newMenu);
        EXPECT_EQ(g.item("FileOpen").visible(), c.openSave);
        EXPECT_EQ(g.item("FileSave").visible(), c.openSave);
        // FileBarOne shows as soon as either group does, so with only Open and Save wanted it is
        // still there.
        EXPECT_EQ(g.item("FileBarOne").visible(), c.newMenu || c.openSave);
        Menu& gm = *g.bar().menu("GameMenu");
        EXPECT_EQ(gm.visible(), c.gameMenu);
        EXPECT_EQ(gm.text(), c.gameMenu ? "Maze" : "");
        // The game's items are there, but a hidden menu's item cannot be chosen.
        ASSERT_EQ(gm.items().size(), 1u);
        EXPECT_EQ(gm.items()[0]->text(), "Hints");
        EXPECT_EQ(gm.items()[0]->commandKey(), "H");
        EXPECT_EQ(g.bar().choose("Hints"), c.gameMenu ? MenuBar::Choice::Handled : MenuBar::Choice::Unavailable);
        EXPECT_EQ(g.bar().choose("FileNew"), c.newMenu ? MenuBar::Choice::Handled : MenuBar::Choice::Unavailable);
    }
}

TEST(Menus, GameItemsAreAppendedOnceInFileOrder) {
    MenuGame g;
    auto second = std::make_shared<KLGameMenuItem>();
    second->text = "Map";
    g.game.GameMenuItems.push_back(second);
    // Setting up a second time must not append the game's items again: the menu stays at 2, Hints
    // and then Map.
    g.w().SetUpMenus();
    g.w().SetUpMenus();
    auto& items = g.bar().menu("GameMenu")->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->text(), "Map");
    EXPECT_TRUE(items[1]->enabled());
}

TEST(Menus, AboutAndHelpTextsFollowTheGamesName) {
    MenuGame g;
    g.w().SetUpMenus();
    g.game.settings.thegamename = "Other";
    // The new name reaches the texts through refresh alone, with no second SetUpMenus.
    g.bar().refresh();
    EXPECT_EQ(g.item("AboutGame").text(), "About Other\u2026");
    EXPECT_EQ(g.item("GameHelp").text(), "Other Help");
}

TEST(Menus, QuitEndsTheGameAndQuitsEvenAfterTheGameEnded) {
    MenuGame g;
    g.w().SetUpMenus();
    // NotHandled is the answer even though the quit took effect, so it must not be read as a
    // refusal; that is Unavailable.
    EXPECT_EQ(g.bar().choose("FileQuit"), MenuBar::Choice::NotHandled);
    EXPECT_FALSE(g.game.Running);
    EXPECT_TRUE(g.platform.quitRequested());
    test::TestGame after;
    after.game.Running = false;
    after.w().SetUpMenus();
    EXPECT_EQ(after.platform.menuBar().choose("FileQuit"), MenuBar::Choice::NotHandled);
    EXPECT_TRUE(after.platform.quitRequested());
}

TEST(Menus, AboutOpensTheAboutBox) {
    MenuGame g;
    g.game.settings.AboutTXT = "A maze game.";
    g.w().SetUpMenus();
    EXPECT_EQ(g.bar().choose("AboutGame"), MenuBar::Choice::Handled);
    EXPECT_TRUE(g.platform.aboutBox().visible());
    EXPECT_EQ(g.platform.aboutBox().layout().aboutText, "A maze game.");
}

TEST(Menus, ChoicesRunTheirScriptsWithTheirLocations) {
    const std::tuple<const char*, int, const char*> rows[] = {
        {"FileNew", kGlobalNewGame, "Global New Game Script"},
        {"FileOpen", kGlobalOpenGameMenu, "Global Open Game Script"},
        {"FileSave", kGlobalSaveGame, "Global Save Game Menu Event"},
        {"GameHelp", kGlobalHelpAndInput, "Global Game Help Menu Event"},
    };
    for (auto& [item, slot, location] : rows) {
        MenuGame g;
        // Hidden items cannot be chosen, so New, Open and Save are switched on first. The scripts
        // are put in after SetUpMenus, which works because a choice reads its slot when it is
        // made.
        g.game.settings.HasNewMenu = g.game.settings.HasOpenSaveMenus = true;
        g.w().SetUpMenus();
        g.game.GlobalScripts[size_t(slot)] = "FAIL";
        g.bar().choose(item);
        ASSERT_FALSE(g.observer.errors.empty()) << item;
        EXPECT_EQ(g.observer.errors[0].location, location);
    }
    // A game item's location is its own text followed by "Menu Item".
    MenuGame g;
    g.game.settings.HasGameMenu = true;
    g.game.GameMenuItems[0]->script = "FAIL";
    g.w().SetUpMenus();
    g.bar().choose("Hints");
    EXPECT_EQ(g.lastError(), "Syntax error, or unknown command.");
    EXPECT_EQ(g.observer.errors[0].location, "Hints Menu Item");
}

TEST(Menus, QuitRunsTheCloseScriptsOnceButNotAfterAnError) {
    MenuGame g;
    g.w().ChangeCard(1);
    // The card's script adds 1 and the global one 10, so 11 means each ran once; a second run of
    // both would give 22. In the other game an error comes before the quit, so c is never set and
    // Find returns null.
    g.card(1).Scripts[kCardClose] = test::Script("LETN c = c + 1");
    g.game.GlobalScripts[kGlobalCloseGame] = test::Script("LETN c = c + 10");
    g.w().SetUpMenus();
    g.bar().choose("FileQuit");
    g.bar().choose("FileQuit");
    EXPECT_EQ(*g.w().engine.vars->numvars.Find("c"), 11);
    MenuGame e;
    e.w().ChangeCard(1);
    e.card(1).Scripts[kCardClose] = test::Script("LETN c = 1");
    e.w().SetUpMenus();
    e.run("FAIL");
    e.bar().choose("FileQuit");
    EXPECT_EQ(e.w().engine.vars->numvars.Find("c"), nullptr);
}
