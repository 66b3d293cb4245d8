/*
 * Builds a list of the game's scripts, each with its location text and the limits it is checked
 * under, then hands them one by one to the script checker. Slots without a location text and
 * methods hidden behind an earlier namesake are reported while the list is being built, so those
 * findings stand ahead of the checker's own. The names of methods, sounds, sprites and arrays go
 * into one shared context, which must be full before the first script is checked. The list points
 * at texts inside the game, so the game's scripts must stay in place until the last check is done.
 */
#include "app/GameCheck.h"

#include "media/Sound.h"
#include "presentation/Game.h"
#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl {

namespace {

// The location texts the player runs the global slots with (the first, when
// a slot has two); empty for a slot the player never runs.
const char* const kGlobalLocations[] = {
    "Global Open Game Event", "Global Close Game Event", "Global Key Down Event", "Global Mouse Move Event",
    "Global Mouse Enter Event", "Global Mouse Exit Event", "Global Mouse Down Event", "Global Mouse Up Event",
    "Global Moved Event", "", "", "Global Socket Connected Event", "Global Socket Cmd. Rcv'd Event",
    "Global Socket Error Event", "Global New Game Script", "Global Open Game Script", "Global Save Game Menu Event",
    "", "Global Game Help Menu Event", "Global Mouse Drag Event",
};
// The location suffixes of the card slots; empty for a slot never run.
const char* const kCardSuffixes[] = {
    ", Open Card Event", ", Close Card Event", ", Key Down Event", ", Mouse Move Event", ", Mouse Enter Event",
    ", Mouse Exit Event", ", Mouse Down Event", ", Mouse Up Event", ", Moved Event", "", "",
    ", Socket Connected Event", ", Socket Cmd. Rcv'd Event", ", Socket Error Event", ", Input Event",
    ", Mouse Drag Event",
};

// An empty slot gives no finding. Script lines end in a carriage return, so the finding quotes the
// text up to the first one, or the whole text when there is none.
void NeverRun(const std::string& script, const std::string& location, std::vector<script::Finding>& out) {
    if (script.empty()) return;
    std::string first = script.substr(0, script.find('\r'));
    out.push_back({location, 1, first, "the player never runs this script slot"});
}

}  // namespace

std::vector<script::Finding> CheckGame(Game& game) {
    std::vector<script::Finding> out;
    GameWindow& w = *game.window;
    script::Engine& e = w.engine;
    script::CheckContext base;
    base.cards = game.settings.numcards;
    // Entry 0 is passed over here and in the loops over sprites, methods, cards, buttons and click
    // areas, whose numbers start at 1. A null entry is a number with nothing behind it.
    for (size_t i = 1; i < w.sounds.Sounds.size(); ++i)
        if (w.sounds.Sounds[i]) base.sounds.push_back(w.sounds.Sounds[i]->name);
    for (size_t i = 1; i < w.sprites.Sprites.size(); ++i)
        if (w.sprites.Sprites[i]) base.sprites.push_back(w.sprites.Sprites[i]->Name);

    // Every script of the game, with its location and the buttons of its card.
    for (size_t m = 1; m < game.Methods.size(); ++m)
        if (game.Methods[m]) base.methods.push_back(game.Methods[m]->Name);

    // The text is borrowed from the game, not owned. returnType stays -1 for a script that is no
    // method; for a method, 0 makes it a "Method" and any other value a "Function".
    struct Script {
        const std::string* text;
        std::string location;
        int buttons;
        int returnType = -1;
    };
    std::vector<Script> scripts;
    for (size_t s = 0; s < game.GlobalScripts.size(); ++s) {
        const char* loc = s < std::size(kGlobalLocations) ? kGlobalLocations[s] : "";
        // A slot past the end of the table is treated like one with an empty text: slot 9 is
        // reported as "Global Script 9". The 8 is the button count for a script tied to no single
        // card.
        if (*loc) scripts.push_back({&game.GlobalScripts[s], loc, 8});
        else NeverRun(game.GlobalScripts[s], "Global Script " + std::to_string(s), out);
    }
    for (size_t c = 1; c < w.Cards.size(); ++c) {
        const KLCard& card = *w.Cards[c];
        const std::string name = "Card " + std::to_string(c);
        for (size_t s = 0; s < card.Scripts.size() && s < std::size(kCardSuffixes); ++s) {
            if (*kCardSuffixes[s]) scripts.push_back({&card.Scripts[s], name + kCardSuffixes[s], card.NumButtons});
            else NeverRun(card.Scripts[s], name + ", Script " + std::to_string(s), out);
        }
        // Both limits are needed: with NumButtons 3 and nine entries, buttons 1 to 3 are read, and
        // a shorter Buttons list ends the loop before the index leaves it.
        for (int b = 1; b <= card.NumButtons && b < int(card.Buttons.size()); ++b)
            if (card.Buttons[size_t(b)])
                scripts.push_back({&card.Buttons[size_t(b)]->Script, name + ", Button " + std::to_string(b), card.NumButtons});
        for (size_t a = 1; a < card.ClickAreas.size(); ++a)
            if (const auto& ca = card.ClickAreas[a])
                scripts.push_back({&ca->Script, name + ", Click-Area " + Str(double(ca->clicknum)), card.NumButtons});
    }
    for (size_t m = 1; m < game.Methods.size(); ++m) {
        const auto& method = game.Methods[m];
        if (!method) continue;
        const std::string location = method->Name + (method->ReturnType == 0 ? " Method" : " Function");
        scripts.push_back({&method->Script, location, 8, method->ReturnType});
        // A call finds the first method of its name and kind: a second one never runs.
        for (size_t earlier = 1; earlier < m; ++earlier)
            if (const auto& first = game.Methods[earlier];
                first && first->ReturnType == method->ReturnType && EqualsNoCase(first->Name, method->Name)) {
                out.push_back({location, 1, method->Script.substr(0, method->Script.find('\r')),
                               "a second " + std::string(method->ReturnType == 0 ? "method" : "function") + " named " +
                                   method->Name + " (passed over in silence: every call runs the first, method " +
                                   std::to_string(earlier) + " of the game)"});
                // One finding for each repeated method is enough: with the same name and
                // ReturnType at 2, 5 and 7, both 5 and 7 name method 2.
                break;
            }
    }
    for (const auto& item : game.GameMenuItems)
        if (item) scripts.push_back({&item->script, item->text + " Menu Item", 8});

    // A pass of its own, so that an array made in a late script is already known when an earlier
    // script that uses it is checked.
    for (const Script& s : scripts) script::CollectArrays(e, *s.text, base.arrays);
    for (const Script& s : scripts) {
        // A fresh copy for each script keeps one script's button count and return type from
        // reaching the next.
        script::CheckContext here = base;
        here.buttons = s.buttons;
        here.returnType = s.returnType;
        script::CheckScript(e, *s.text, s.location, here, out);
    }
    return out;
}

}  // namespace kl
