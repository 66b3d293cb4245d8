#include "automation/StateDump.h"

#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "platform/Platform.h"
#include "platform/ShellWindows.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kl {

namespace {

Json RectJson(const Rect& r) {
    return {{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

// The window, its field and its eight buttons as a user sees them.
void AddWindow(Json& o, const GameWindow& gw) {
    Window& win = gw.win;
    // The colour is packed with red in the high byte: red 255, green 128 and blue 0 are written as
    // 16744448.
    const Color bg = win.backgroundColor();
    o["window"] = {
        {"title", win.title()},
        {"geometry", RectJson(win.geometry())},
        {"visible", win.visible()},
        {"background", int((bg.r << 16) | (bg.g << 8) | bg.b)},
        {"picturewidth", gw.PictureWidth},
        {"pictureheight", gw.PictureHeight},
    };
    TextField& f = win.field();
    o["field"] = {
        {"text", f.text()},           {"selstart", f.selStart()}, {"sellength", f.selLength()},
        {"readonly", f.readOnly()},   {"visible", f.visible()},   {"enabled", f.enabled()},
        {"geometry", RectJson(f.geometry())},
    };
    Json buttons = Json::array();
    // Hidden and disabled buttons are listed too, so a place in the list is the button's index.
    for (int i = 0; i < 8; ++i) {
        PushButton& b = win.button(i);
        buttons.push_back({
            {"geometry", RectJson(b.geometry())},
            {"caption", b.caption()},
            {"visible", b.visible()},
            {"enabled", b.enabled()},
            {"bold", b.bold()},
            {"italic", b.italic()},
            {"underline", b.underline()},
        });
    }
    o["buttons"] = std::move(buttons);
}

// The filled sprite slots.
Json SpriteSlots(const GameWindow& gw) {
    Json slots = Json::array();
    for (size_t i = 1; i < gw.sprites.GameSprites.size(); ++i) {
        const KLSprite* s = gw.sprites.GameSprites[i].get();
        if (!s) continue;
        slots.push_back({
            {"slot", int(i)},
            {"name", s->Name},
            {"x", s->x},
            {"y", s->y},
            {"width", s->Final ? s->Final->width() : 0},
            {"height", s->Final ? s->Final->height() : 0},
            {"hidden", s->hidden},
            {"timetodraw", s->TimeToDraw},
            {"xscale", s->xScale},
            {"yscale", s->yscale},
            {"xflipped", s->XFlipped},
            {"yflipped", s->YFlipped},
            {"fade", s->fade},
            {"xrepeat", s->xrepeat},
            {"yrepeat", s->yrepeat},
        });
    }
    return slots;
}

// The text window once a game has used it: what it shows and whether it is open.
void AddTextWindow(Json& o, const TextWindow& tw) {
    // A closed window that still has a title or text is recorded, with "open" false.
    if (!tw.isOpen() && tw.title().empty() && tw.text().empty()) return;
    const Rect g = tw.geometry();
    o["textwindow"] = {
        {"open", tw.isOpen()}, {"title", tw.title()}, {"text", tw.text()}, {"width", g.width}, {"height", g.height},
    };
}

// A store's entries by their name as first written, sorted by the folded name
// so that the record is the same from run to run.
template <typename V>
std::vector<std::pair<std::string, const V*>> Sorted(const VarStore<V>& store) {
    std::vector<std::pair<std::string, const V*>> entries;
    store.ForEach([&](const std::string& name, const V& v) { entries.emplace_back(name, &v); });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        std::string fa = Fold(a.first), fb = Fold(b.first);
        return fa != fb ? fa < fb : a.first < b.first;
    });
    return entries;
}

template <typename V, typename F>
Json StoreJson(const VarStore<V>& store, F&& value) {
    Json o = Json::object();
    for (const auto& [name, v] : Sorted(store)) o[name] = value(*v);
    return o;
}

Json ArrayJson(const std::shared_ptr<KLNumArray>& a) {
    Json list = Json::array();
    if (a) {
        list.get_ref<Json::array_t&>().reserve(a->thearray.size());
        for (double v : a->thearray) list.push_back(NumberJson(v));
    }
    return list;
}

// The three variable stores: numbers, texts and numeric arrays (as lists).
// The texts and the arrays, which may hold up to the memory budget, are left
// out when they are to be written as a stream.
void AddVariables(Json& o, const VariableStores& vars, bool withLarge) {
    o["numvars"] = StoreJson(vars.numvars, [](double v) { return NumberJson(v); });
    // An empty operand (the end of "5+") makes a variable without a name
    // that reads 0; it is no variable of the game's, so it is not listed.
    if (auto& nums = o["numvars"]; nums.contains("") && nums[""] == 0) nums.erase("");
    if (!withLarge) return;
    o["strvars"] = StoreJson(vars.strvars, [](const std::string& v) { return Json(v); });
    o["numarrays"] = StoreJson(vars.numarrays, ArrayJson);
}

Json State(const Game& game, bool withLarge);

// The texts and the arrays as Transcript::Line would write them, one value
// at a time, so that no copy of them all is made.
void WriteLargeVariables(std::ostream& out, const VariableStores& vars) {
    auto dump = [](const Json& j) { return Transcript::Line(j); };
    out << ",\"strvars\":{";
    const char* comma = "";
    for (const auto& [name, v] : Sorted(vars.strvars)) {
        out << comma << dump(Json(name)) << ':' << dump(Json(*v));
        comma = ",";
    }
    out << "},\"numarrays\":{";
    comma = "";
    for (const auto& [name, a] : Sorted(vars.numarrays)) {
        out << comma << dump(Json(name)) << ":[";
        if (*a)
            for (size_t i = 0; i < (*a)->thearray.size(); ++i) out << (i ? "," : "") << dump(NumberJson((*a)->thearray[i]));
        out << ']';
        comma = ",";
    }
    out << '}';
}

// The movie control: its file, place and size, and how it plays.
Json MovieJson(const MoviePlayer& m) {
    const Rect g = m.geometry();
    return {
        {"path", m.path()},
        {"left", g.left},
        {"top", g.top},
        {"width", g.width},
        {"height", g.height},
        {"visible", m.visible()},
        {"playing", m.isPlaying()},
        {"looping", m.looping()},
        {"position", int64_t(std::floor(m.position() * 60 + 1e-6))},
        {"controller", m.controllerStyle()},
    };
}

}  // namespace

Json NumberJson(double v) {
    // The JSON library would write these values as null, losing which one it was.
    if (!std::isfinite(v)) return Str(v);
    // The limit is 2 to the power 53, below which a double holds every whole number exactly and
    // the cast to int64_t cannot overflow. So 3.0 becomes 3, while 2.5 and 1e300 stay doubles.
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) return int64_t(v);
    return v;
}

Json DumpState(const Game& game) { return State(game, true); }

Json VariablesJson(const VariableStores& vars) {
    Json o = Json::object();
    AddVariables(o, vars, true);
    return o;
}

void RecordState(Transcript& transcript, int64_t ticks, const Game& game) {
    if (transcript.keepsRecords() || !transcript.stream()) {
        transcript.record(ticks, "state", DumpState(game));
        return;
    }
    // The line Transcript::record would write, with the variables streamed
    // where they stand (after numvars).
    std::ostream& out = *transcript.stream();
    out << "{\"t\":" << ticks << ",\"type\":\"state\"";
    const Json small = State(game, false);
    for (auto it = small.begin(); it != small.end(); ++it) {
        out << ',' << Transcript::Line(Json(it.key())) << ':' << Transcript::Line(*it);
        if (it.key() == "numvars" && game.window) WriteLargeVariables(out, *game.window->engine.vars);
    }
    out << "}\n" << std::flush;
}

namespace {
Json State(const Game& game, bool withLarge) {
    const Settings& s = game.settings;
    Json o = Json::object();
    o["settings"] = {
        {"numcards", s.numcards},
        {"gamename", s.thegamename},
        {"hidedesk", s.HideDesk},
        {"centered", s.Centered},
        {"fullscreen", s.Fullscreen},
        {"about", s.AboutTXT},
        {"windowsize", s.WindowSize},
        {"begincard", s.begincard},
        {"hasnewmenu", s.HasNewMenu},
        {"hasopensavemenus", s.HasOpenSaveMenus},
        {"hasgamemenu", s.HasGameMenu},
        {"gamemenuname", s.GameMenuName},
        {"hidetitlebar", s.hidetitlebar},
    };
    o["running"] = game.Running;
    o["globalscripts"] = int(game.GlobalScripts.size());
    o["methods"] = int(game.Methods.size()) - 1;
    o["menuitems"] = int(game.GameMenuItems.size());
    if (const GameWindow* w = game.window.get()) {
        o["card"] = w->card;
        o["cards"] = int(w->Cards.size()) - 1;
        o["sprites"] = w->sprites.SpriteCount();
        o["sounds"] = w->sounds.SoundCount();
        AddWindow(o, *w);
        o["spriteslots"] = SpriteSlots(*w);
        o["highestsprite"] = w->sprites.HighestSprite;
        o["timer"] = {
            {"mode", w->timers.MasterTimer.mode()},
            {"period", w->timers.MasterTimer.period()},
            {"script", w->timers.TimerScript},
        };
        if (w->movie.TheMovie && w->movie.TheMovie->hasMovie()) o["movie"] = MovieJson(*w->movie.TheMovie);
        AddVariables(o, *w->engine.vars, withLarge);
    }
    AddTextWindow(o, game.platform.textWindow());
    return o;
}
}  // namespace

}  // namespace kl
