/*
 * Builds the menu bar of a running game, ties its items to game scripts and window actions, and
 * keeps their text, visibility and enabled state in step with the settings and the game field.
 * SetUpMenus is the way in from the game window: it has Build create the fixed menus, then shows
 * or hides items and adds the game's own. A chosen item passes HeldByWait before its action runs,
 * so a waiting script is not interrupted by another one. Enabling is worked out afresh through the
 * bar's hook, application first, then game window, then text window.
 */
#include "events/RuntimeMenu.h"

#include "base/Menus.h"
#include "formats/text/Utf8.h"
#include "platform/Platform.h"
#include "platform/ShellWindows.h"
#include "presentation/Game.h"
#include "presentation/GameEnd.h"
#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "shell/AboutWindow.h"

namespace kl {

namespace {

// A choice made while a WAIT holds the game: only Quit is taken, and it ends
// the game once the waiting script has unwound.
bool HeldByWait(Game& game, const std::string& item) {
    GameWindow* w = game.window.get();
    if (!w || !w->events.Waiting) return false;
    // QuitAfterWait lets a second Quit during the same wait be swallowed without posting another
    // closing.
    if (item == "FileQuit" && !w->events.QuitAfterWait) {
        w->events.QuitAfterWait = true;
        // Posted rather than called, because the waiting script is still on the stack here. By the
        // time it runs the window may be gone or the game already ended, hence both checks.
        game.platform.post([&game] {
            if (game.window) game.window->events.QuitAfterWait = false;
            if (game.Running) GameMethods::CloseUpGame(game);
        });
    }
    return true;
}

// Reports the choice as handled even when there is no window and nothing ran.
bool RunGlobal(Game& game, int slot, const char* location) {
    if (game.window) game.window->ExecuteScript(game.GlobalScript(slot), location);
    return true;
}

// Select All in the game field (the field's own handler first, then all of its text).
bool SelectAllInField(Game& game) {
    GameWindow* w = game.window.get();
    if (!w) return false;
    TextField& f = w->win.field();
    if (!f.visible() || !f.enabled()) return false;
    // GameField_SelectAll refuses a read-only field, which has no protected part to spare, so the
    // whole text is selected here. The length is counted in characters, not bytes.
    if (!w->GameField_SelectAll()) f.setSelection(0, int(utf8::Length(f.text())));
    return true;
}

void Install(Game& game, MenuBar& bar, const char* name, std::function<bool()> fn) {
    if (MenuItem* i = bar.item(name)) {
        std::string n = name;
        // A held choice counts as handled and fn is not run. The action keeps a reference to game,
        // so the Game must outlive the menu items.
        i->setAction([&game, n, fn = std::move(fn)] { return HeldByWait(game, n) || fn(); });
    }
}

}  // namespace

void RuntimeMenu::Build(Game& game) {
    MenuBar& bar = game.platform.menuBar();
    // An existing FileMenu means the bar is already built; a second pass would duplicate the
    // menus.
    if (bar.menu("FileMenu")) return;
    Menu& file = bar.addMenu("FileMenu", "&File");
    file.addItem("FileNew", "New", "N");
    file.addItem("FileOpen", "Open\u2026", "O");
    // Named, unlike the other separators, so that SetUpMenus can hide it when New, Open and Save
    // are all hidden.
    file.addItem("FileBarOne", "-");
    file.addItem("FileClose", "Close", "W");
    file.addItem("FileSave", "Save", "S");
    file.addItem("", "-");
    file.addItem("FileQuit", "Quit", "Q");
    Menu& edit = bar.addMenu("EditMenu", "&Edit");
    edit.addItem("EditUndo", "Undo", "Z");
    edit.addItem("", "-");
    edit.addItem("EditCut", "Cut", "X");
    edit.addItem("EditCopy", "Copy", "C");
    edit.addItem("EditPaste", "Paste", "V");
    edit.addItem("EditClear", "Clear");
    edit.addItem("EditSelectAll", "Select All", "A");
    bar.addMenu("GameMenu", "");
    Menu& help = bar.addMenu("HelpMenu", "Help");
    // The empty captions here and on AboutGame are filled in by EnableMenuItems from the game's
    // name.
    help.addItem("GameHelp", "", "?");
    help.addItem("", "-");
    help.addItem("AboutGame", "");

    Install(game, bar, "AboutGame", [&game] {
        GameMethods::AboutWindow(game, game.settings.AboutTXT);
        return true;
    });
    Install(game, bar, "FileNew", [&game] { return RunGlobal(game, kGlobalNewGame, "Global New Game Script"); });
    Install(game, bar, "FileOpen", [&game] { return RunGlobal(game, kGlobalOpenGameMenu, "Global Open Game Script"); });
    Install(game, bar, "FileSave", [&game] { return RunGlobal(game, kGlobalSaveGame, "Global Save Game Menu Event"); });
    Install(game, bar, "GameHelp", [&game] {
        RunGlobal(game, kGlobalHelpAndInput, "Global Game Help Menu Event");
        // If the help script ended the game, the choice is reported as not handled.
        return game.Running;
    });
    // Not handled, so that the application's normal quit follows in every case.
    Install(game, bar, "FileQuit", [&game] {
        if (game.Running) GameMethods::CloseUpGame(game);
        return false;
    });
    Install(game, bar, "EditSelectAll", [&game] { return SelectAllInField(game); });
    // The text window's own menu handling: Close ends it while it is in front.
    Install(game, bar, "FileClose", [&game] {
        TextWindow& tw = game.platform.textWindow();
        if (!tw.isOpen() || !tw.isActive()) return false;
        tw.close();
        return true;
    });
    bar.setEnablingHook([&game] { EnableMenuItems(game); });
    // Sets the first state directly, without waiting for the hook to be called.
    EnableMenuItems(game);
}

void RuntimeMenu::EnableMenuItems(Game& game) {
    MenuBar& bar = game.platform.menuBar();
    auto set = [&](const char* name, bool on) {
        if (MenuItem* i = bar.item(name)) i->setEnabled(on);
    };
    const Settings& s = game.settings;
    // The application's enabling.
    for (const char* n : {"AboutGame", "FileNew", "FileQuit", "FileOpen"}) set(n, true);
    if (MenuItem* i = bar.item("AboutGame")) i->setText("About " + s.thegamename + "\u2026");
    if (MenuItem* i = bar.item("GameHelp")) i->setText(s.thegamename + " Help");
    if (MenuItem* i = bar.item("EditClear")) i->setText("Delete");
    if (game.window) game.window->EnableMenuItems();
    const TextWindow& tw = game.platform.textWindow();
    // Must follow the window's own pass, which turns FileClose off: with an active text window it
    // goes off, then on again.
    if (tw.isOpen() && tw.isActive()) set("FileClose", true);
}

void GameWindow::EnableMenuItems() {
    MenuBar& bar = platform.menuBar();
    auto set = [&](const char* name, bool on) {
        if (MenuItem* i = bar.item(name)) i->setEnabled(on);
    };
    const Settings& s = game.settings;
    if (s.HasNewMenu) set("FileNew", true);
    if (s.HasOpenSaveMenus) {
        set("FileOpen", true);
        set("FileSave", true);
    }
    // Items no routine of the game enables: the help item has its handler
    // here; the edit items follow the game field (the window has no close box).
    set("GameHelp", true);
    set("FileClose", false);
    TextField& f = win.field();
    // Means that the field can be used, not that it holds the keyboard focus.
    bool focused = f.visible() && f.enabled();
    bool editable = focused && !f.readOnly();
    // Does not ask for an editable field: with three characters selected in a read-only field,
    // Copy is on while Cut and Delete stay off.
    bool selection = focused && f.selLength() > 0;
    set("EditUndo", false);
    set("EditCut", editable && selection);
    set("EditCopy", selection);
    set("EditPaste", editable);
    set("EditClear", editable && selection);
    set("EditSelectAll", focused);
}

void GameWindow::SetUpMenus() {
    // Comes first, since the lookups below skip items that do not exist yet.
    RuntimeMenu::Build(game);
    MenuBar& bar = platform.menuBar();
    const Settings& s = game.settings;
    auto show = [&](const char* name, bool on) {
        if (MenuItem* i = bar.item(name)) i->setVisible(on);
    };
    show("FileNew", s.HasNewMenu);
    show("FileOpen", s.HasOpenSaveMenus);
    show("FileSave", s.HasOpenSaveMenus);
    show("FileBarOne", s.HasNewMenu || s.HasOpenSaveMenus);
    Menu* gm = bar.menu("GameMenu");
    if (!gm) return;
    if (s.HasGameMenu) gm->setText(s.GameMenuName);
    gm->setVisible(s.HasGameMenu);
    // The game's own items, in file order, each once; they are always enabled.
    for (size_t i = gm->items().size(); i < game.GameMenuItems.size(); ++i) {
        auto item = game.GameMenuItems[i];
        if (!item) continue;
        MenuItem& mi = gm->addItem("", item->text, item->commandKey);
        mi.setEnabled(true);
        Game* g = &game;
        // The action does not keep the game's item alive; once that is gone, choosing the entry
        // does nothing.
        std::weak_ptr<KLGameMenuItem> weak = item;
        mi.setAction([g, weak] {
            auto it = weak.lock();
            // The empty name never matches FileQuit, so during a wait the choice is simply
            // dropped.
            if (!it || HeldByWait(*g, "")) return true;
            if (g->window && !it->script.empty()) g->window->ExecuteScript(it->script, it->text + " Menu Item");
            return true;
        });
    }
    // Needed even after Build, which returns early when the bar exists and then refreshes nothing.
    RuntimeMenu::EnableMenuItems(game);
}

}  // namespace kl
