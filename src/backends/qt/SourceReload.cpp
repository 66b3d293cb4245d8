/*
 * Plays a game again from its source folder as it now stands. The folder is packed and loaded into
 * a scratch game first, and only when that brings no new findings is the running window torn down
 * and built anew. start() has to run before the first reload(), because reload() measures new
 * findings against the set it records. Card, variables, arrays and window position are taken out
 * of the old window before it goes, and put back around the new version's scripts.
 */
#include "backends/qt/SourceReload.h"

#include <cctype>
#include <exception>
#include <memory>

#include "app/App.h"
#include "app/GameCheck.h"
#include "backends/headless/HeadlessPlatform.h"
#include "events/RuntimeMenu.h"
#include "formats/datafile/DataFile.h"
#include "formats/io/ByteReader.h"
#include "formats/gamesource/GameSource.h"
#include "formats/gamesource/SourceCheck.h"
#include "files/FileSlots.h"
#include "presentation/Game.h"
#include "presentation/GameScripts.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"
#include "media/Sound.h"
#include "presentation/Sprite.h"

namespace kl {

namespace {

// The notes on game.json and the findings on the scripts of a packed
// version, each one line; a version that does not load gives why.
std::vector<std::string> Findings(const std::string& dir, const std::shared_ptr<const std::string_view>& bytes) {
    std::vector<std::string> out;
    for (const source::SourceNote& n : source::CheckSource(dir)) out.push_back("game.json " + n.path + ": " + n.message);
    // Loaded into a throwaway game on a headless platform, so a version that fails to load never
    // touches the game being played.
    HeadlessPlatform scratch;
    Game g(scratch);
    g.dataFolder = source::BesideFolder(dir);
    try {
        App::LoadModel(g, ParseDataFileView(*bytes), bytes);
    } catch (const DataError& e) {
        out.push_back(e.message());
        return out;
    } catch (const std::exception&) {
        out.push_back("the game cannot be loaded");
        return out;
    }
    for (const script::Finding& f : CheckGame(g))
        out.push_back(f.location + ", line " + std::to_string(f.line) + ": " + f.message);
    return out;
}

// The names the scripts of the game use (folded): what may be a variable's.
std::set<std::string> NamesUsed(const Game& game) {
    std::set<std::string> names;
    for (const GameScript& s : GameScripts(game)) {
        std::string word;
        // The added space ends the last word, so a name at the very end of a script is inserted
        // too. Keywords and numbers get in as well; the set is only asked whether it holds a
        // variable's name, so extra words do no harm.
        for (char c : s.text + ' ') {
            const unsigned char u = static_cast<unsigned char>(c);
            if (std::isalnum(u) || c == '_' || c == '$' || c == '.' || u >= 0x80) {
                word += c;
            } else if (!word.empty()) {
                names.insert(Fold(word));
                word.clear();
            }
        }
    }
    return names;
}

}  // namespace

SourceReload::SourceReload(Game& game, std::string sourceDir) : game_(game), dir_(std::move(sourceDir)) {}

void SourceReload::start() {
    std::string error;
    auto bytes = App::PackedSource(dir_, &error);
    // If the folder does not pack, the set stays empty and each finding of the next reload counts
    // as new.
    known_.clear();
    if (bytes)
        for (std::string& f : Findings(dir_, bytes)) known_.insert(std::move(f));
}

SourceReload::Outcome SourceReload::reload() {
    Outcome out;
    std::string error;
    auto bytes = App::PackedSource(dir_, &error);
    if (!bytes) {
        out.findings.push_back(error);
        return out;
    }
    const std::vector<std::string> now = Findings(dir_, bytes);
    // Compared as whole text: a finding is known only when its location, line number and message
    // are all unchanged.
    for (const std::string& f : now)
        if (!known_.count(f)) out.findings.push_back(f);
    if (!out.findings.empty()) return out;

    // What the version playing leaves the next: its card, its variables,
    // where its window stands.
    int card = 0;
    std::vector<std::pair<std::string, double>> nums;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::shared_ptr<KLNumArray>>> arrays;
    Rect place{0, 0, 0, 0};
    if (GameWindow* old = game_.window.get()) {
        card = old->card;
        const VariableStores& v = *old->engine.vars;
        v.numvars.ForEach([&](const std::string& n, double x) { nums.emplace_back(n, x); });
        v.strvars.ForEach([&](const std::string& n, const std::string& x) { texts.emplace_back(n, x); });
        // Arrays are held by shared pointer, which keeps them alive when the window that owned the
        // stores is destroyed.
        v.numarrays.ForEach([&](const std::string& n, const std::shared_ptr<KLNumArray>& a) { arrays.emplace_back(n, a); });
        place = old->win.geometry();
        old->StopMovie();
        old->StopSound(nullptr);
        old->Files.SyncAll();
    }
    game_.Running = false;
    game_.window.reset();  // its timers, sounds, sockets and files go with it

    game_.dataBytes = bytes;
    try {
        App::LoadModel(game_, ParseDataFileView(*bytes), bytes);
    } catch (const std::exception&) {
        out.findings.push_back("the game cannot be loaded");
        return out;
    }
    // A new finding would have returned above, so this set can only shrink from one played version
    // to the next.
    known_ = std::set<std::string>(now.begin(), now.end());
    RuntimeMenu::Build(game_);
    GameWindow& w = *game_.window;
    w.SetUpMenus();
    game_.Running = true;
    // The width is still 0 when there was no old window; the new one then stays where it opens.
    if (place.width > 0) w.win.setPosition(place.left, place.top);
    w.win.show();
    // Card 7 of a version that now has 5 cards gives the beginning card, as does the 0 left when
    // no window was open.
    const int to = card >= 1 && card <= game_.settings.numcards ? card : game_.settings.begincard;
    w.ChangeCard(to);
    if (!game_.Running || !game_.window) return out;
    // The start-up's own run of the opening script and the card's open
    // script, in order, with the values put back between them.
    w.timers.ScriptTimer.setMode(0);
    w.ExecuteScript(game_.GlobalScript(kGlobalOpenGame), "Global Open Game Event");
    if (!game_.Running) return out;
    // Put back after the opening script, so the values carried over win over those it assigns.
    const std::set<std::string> used = NamesUsed(game_);
    VariableStores& v = *w.engine.vars;
    for (const auto& [n, x] : nums)
        if (used.count(Fold(n))) v.numvars.Set(n, x), ++out.kept;
    for (const auto& [n, x] : texts)
        if (used.count(Fold(n))) v.strvars.Set(n, x), ++out.kept;
    for (const auto& [n, a] : arrays)
        if (used.count(Fold(n))) v.numarrays.Set(n, a), ++out.kept;
    auto c = w.CurrentCard();
    w.ExecuteScript(c ? c->Scripts[kCardOpen] : std::string(), w.CardLocation(", Open Card Event"));
    w.events.mayDoMoved = true;
    out.played = true;
    out.card = w.card;
    return out;
}

}  // namespace kl
