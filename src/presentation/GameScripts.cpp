/*
 * Gathers the game's scripts into one list, pairing each text with a location built from fixed
 * tables and from card, button, click-area and method numbers or names. The window supplies the
 * cards and the timer block, the game the rest. Texts are copied, so a list taken earlier does not
 * follow later changes. A second routine cuts a stored text into lines.
 */
#include "presentation/GameScripts.h"

#include <iterator>

#include "presentation/Game.h"
#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "script/Method.h"
#include "script/Numbers.h"

namespace kl {

namespace {

// The locations the player runs the global slots at (none for a slot it
// never runs); a second one where a slot has two.
struct GlobalLocations {
    const char* first;
    const char* second;
};
// Indexed by slot number, so the order must match GlobalSlot: the empty pairs at 9, 10 and 17 keep
// Socket Connected at 11 and Mouse Drag at 19.
const GlobalLocations kGlobal[] = {
    {"Global Open Game Event", nullptr}, {"Global Close Game Event", nullptr}, {"Global Key Down Event", nullptr},
    {"Global Mouse Move Event", nullptr}, {"Global Mouse Enter Event", nullptr}, {"Global Mouse Exit Event", nullptr},
    {"Global Mouse Down Event", nullptr}, {"Global Mouse Up Event", nullptr}, {"Global Moved Event", nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {"Global Socket Connected Event", nullptr},
    {"Global Socket Cmd. Rcv'd Event", nullptr}, {"Global Socket Error Event", nullptr},
    {"Global New Game Script", "Global New Game Menu Event"}, {"Global Open Game Script", "Global Open Game Menu Event"},
    {"Global Save Game Menu Event", nullptr}, {nullptr, nullptr}, {"Global Input Event", "Global Game Help Menu Event"},
    {"Global Mouse Drag Event", nullptr},
};

// The location suffixes of the card slots (none for a slot never run).
const char* const kCardSuffixes[] = {
    ", Open Card Event", ", Close Card Event", ", Key Down Event", ", Mouse Move Event", ", Mouse Enter Event",
    ", Mouse Exit Event", ", Mouse Down Event", ", Mouse Up Event", ", Moved Event", nullptr, nullptr,
    ", Socket Connected Event", ", Socket Cmd. Rcv'd Event", ", Socket Error Event", ", Input Event",
    ", Mouse Drag Event",
};

}  // namespace

std::vector<GameScript> GameScripts(const Game& game) {
    std::vector<GameScript> out;
    // The lambda holds this by reference: each entry takes the value owner has when it is added.
    int owner = 0;
    auto add = [&out, &owner](std::string location, const std::string& text, std::vector<std::string> also = {}) {
        if (!text.empty()) out.push_back({std::move(location), text, std::move(also), owner});
    };
    for (size_t s = 0; s < game.GlobalScripts.size() && s < std::size(kGlobal); ++s) {
        if (!kGlobal[s].first) continue;
        std::vector<std::string> also;
        if (kGlobal[s].second) also.push_back(kGlobal[s].second);
        add(kGlobal[s].first, game.GlobalScripts[s], std::move(also));
    }
    const GameWindow* w = game.window.get();
    // Without a window the list ends with the global scripts; methods and menu items are not
    // reached.
    if (!w) return out;
    for (size_t c = 1; c < w->Cards.size(); ++c) {
        if (!w->Cards[c]) continue;
        const KLCard& card = *w->Cards[c];
        const std::string name = "Card " + std::to_string(c);
        owner = int(c);
        for (size_t s = 0; s < card.Scripts.size() && s < std::size(kCardSuffixes); ++s)
            if (kCardSuffixes[s]) add(name + kCardSuffixes[s], card.Scripts[s]);
        // NumButtons limits the list as well as the vector's size, so a button stored beyond that
        // count is left out.
        for (int b = 1; b <= card.NumButtons && b < int(card.Buttons.size()); ++b)
            if (card.Buttons[size_t(b)]) add(name + ", Button " + std::to_string(b), card.Buttons[size_t(b)]->Script);
        // The location carries the area's own clicknum, not its position a in the vector.
        for (size_t a = 1; a < card.ClickAreas.size(); ++a)
            if (const auto& ca = card.ClickAreas[a]) add(name + ", Click-Area " + Str(double(ca->clicknum)), ca->Script);
    }
    // Back to no card, or what follows would be counted to the last card.
    owner = 0;
    for (size_t m = 1; m < game.Methods.size(); ++m)
        if (const auto& method = game.Methods[m])
            add(method->Name + (method->ReturnType == 0 ? " Method" : " Function"), method->Script);
    for (const auto& item : game.GameMenuItems)
        if (item) add(item->text + " Menu Item", item->script);
    // The location names the current card, yet the entry's card stays 0. An empty timer script is
    // dropped by add.
    add(w->CardLocation(", Timer 1"), w->timers.TimerScript);
    return out;
}

// Yields one line more than there are separators: "A\rB\r" gives "A", "B" and "", and an empty
// text gives one empty line.
std::vector<std::string> ScriptLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\r', from)) != std::string::npos; from = at + 1) lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

}  // namespace kl
