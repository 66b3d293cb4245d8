/*
 * Writes a snapshot of the game as one JSON object: the settings nested inside it, then counts
 * taken from the model and, when there is a window, from the window.
 */
#include "app/StateDump.h"

#include "app/Game.h"
#include "platform/Json.h"
#include "presentation/GameWindow.h"

namespace kl {

std::string DumpState(const Game& game) {
    const Settings& s = game.settings;
    JsonObject settings;
    settings.add("numcards", s.numcards)
        .add("gamename", s.thegamename)
        .add("hidedesk", s.HideDesk)
        .add("centered", s.Centered)
        .add("fullscreen", s.Fullscreen)
        .add("about", s.AboutTXT)
        .add("windowsize", s.WindowSize)
        .add("begincard", s.begincard)
        .add("hasnewmenu", s.HasNewMenu)
        .add("hasopensavemenus", s.HasOpenSaveMenus)
        .add("hasgamemenu", s.HasGameMenu)
        .add("gamemenuname", s.GameMenuName)
        .add("hidetitlebar", s.hidetitlebar);
    JsonObject o;
    // The settings are finished JSON already; add would quote them into a string, so addRaw puts
    // them in as an object.
    o.addRaw("settings", settings.str()).add("running", game.Running);
    o.add("globalscripts", int(game.GlobalScripts.size()));
    o.add("methods", int(game.Methods.size()) - 1);
    o.add("menuitems", int(game.GameMenuItems.size()));
    // Without a window the four members below are left out, not written as 0.
    if (const GameWindow* w = game.window.get()) {
        o.add("card", w->card);
        o.add("cards", int(w->Cards.size()) - 1);
        o.add("sprites", w->SpriteCount());
        o.add("sounds", w->SoundCount());
    }
    return o.str();
}

}  // namespace kl
