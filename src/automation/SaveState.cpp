/*
 * Turns a running game into one JSON object and puts such an object back. Capturing walks the
 * window's variables, sprites, field, buttons, timer, movie, text window, random generator and
 * sounds; restoring first reads all of it into a plain LoadedState, and only when that succeeds
 * writes it into the game. The small readers throw Refused on a value that does not fit, and
 * RestoreSaveState turns this into a message. The file functions add writing through a temporary
 * file and the size and syntax checks before a restore. In all the functions that return a string,
 * except the fingerprint, an empty one means success.
 */
#include "automation/SaveState.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "files/FileSlots.h"
#include "formats/gamesource/JsonValues.h"
#include "formats/styl/Styl.h"
#include "media/Sound.h"
#include "net/EZprotocol.h"
#include "platform/MoviePlayer.h"
#include "platform/Platform.h"
#include "platform/ShellWindows.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

// Written into every state and compared exactly on restore, so changing it makes all earlier
// states unreadable.
constexpr const char* kFormat = "kestrelite-save-state";
// A state file larger than this is no state of ours (a million-element array
// is some 20 MB of JSON).
constexpr uintmax_t kMaxStateFileBytes = uintmax_t(512) << 20;

// What a state holds that does not fit: the reason, for the refusal.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Numbers keep every bit: finite values as JSON numbers (which print with
// enough digits to read back exactly), the others as their names.
Json NumberValue(double v) {
    // JSON has no notation for NaN or the infinities, so these go out as strings that ValueNumber
    // turns back.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

// The inverse of NumberValue: a JSON number or one of its three names. Any other string, a null or
// a list is refused, with what naming the culprit in the message.
double ValueNumber(const Json& j, const char* what) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "nan") return std::nan("");
        if (s == "inf") return INFINITY;
        if (s == "-inf") return -INFINITY;
    }
    throw Refused(std::string(what) + " is not a number");
}

Json Text(const std::string& bytes) { return source::BytesToJson(bytes); }

// Objects are let through as well as strings, because the byte conversion decides which forms it
// accepts. Whatever it throws becomes a Refused, so the message names the value concerned.
std::string TextOf(const Json& j, const char* what) {
    if (!j.is_string() && !j.is_object()) throw Refused(std::string(what) + " is not a text");
    try {
        return source::JsonToBytes(j);
    } catch (const std::exception&) {
        throw Refused(std::string(what) + " is not a text");
    }
}

// Returns a reference into o, which must outlive it. The key is checked first because the const
// operator[] may not be used on a missing key.
const Json& Field(const Json& o, const char* key, const char* what) {
    if (!o.is_object() || !o.contains(key)) throw Refused(std::string(what) + " has no \"" + key + "\"");
    return o[key];
}

// Both bounds are inclusive. The value is taken as 64 bits and compared before it is narrowed:
// 3000000000 is refused against INT32_MAX rather than wrapping to a negative int. A number written
// as 3.0 is not an integer to the JSON library and is refused too.
int IntOf(const Json& o, const char* key, const char* what, int lo, int hi) {
    const Json& j = Field(o, key, what);
    if (!j.is_number_integer()) throw Refused(std::string(what) + ": \"" + key + "\" is not a whole number");
    const int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) throw Refused(std::string(what) + ": \"" + key + "\" is out of range");
    return int(v);
}

bool BoolOf(const Json& o, const char* key, const char* what) {
    const Json& j = Field(o, key, what);
    if (!j.is_boolean()) throw Refused(std::string(what) + ": \"" + key + "\" is not true or false");
    return j.get<bool>();
}

const Json& ArrayOf(const Json& o, const char* key, const char* what) {
    const Json& j = Field(o, key, what);
    if (!j.is_array()) throw Refused(std::string(what) + ": \"" + key + "\" is not a list");
    return j;
}

// FNV-1a, 64 bits: quick, and enough to tell one game file from another.
std::string Fingerprint(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    // The bytes are taken as unsigned so that those from 128 up are not sign-extended into the
    // hash, and the product wraps modulo 2^64 as the hash intends.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    // Sixteen hex digits and the terminating zero. The padding keeps the length fixed, so a hash
    // with leading zeros still compares equal as text.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

// ---- what a state holds, read whole before anything is put back ----

struct SpriteState {
    // One occupied sprite slot. slot is its place on the screen list and library the number of the
    // sprite it is cloned from; the picture itself is not stored.
    int slot = 0, library = 0, x = 0, y = 0, xScale = 100, yscale = 100, fade = 0, xrepeat = 1, yrepeat = 1;
    bool xflipped = false, yflipped = false, hidden = false, timeToDraw = false;
};

struct ButtonState {
    std::string caption;
    bool visible = true, enabled = true, bold = false, italic = false, underline = false;
};

// present stays false when the state has no "movie" entry, and the other members then mean
// nothing.
struct MovieState {
    bool present = false;
    std::string path;
    int left = 0, top = 0, controller = 0;
    bool visible = false, playing = false, looping = false;
    double position = 0;
};

// The checked copy of a state, separate from the game. Numbers that later serve as indexes (card,
// sprite slot, library sprite) are already within range here, so the restore uses them without
// testing again.
struct LoadedState {
    int card = 0;
    std::vector<std::pair<std::string, double>> numvars;
    std::vector<std::pair<std::string, std::string>> strvars;
    std::vector<std::pair<std::string, std::vector<double>>> numarrays;
    std::vector<SpriteState> sprites;
    int highestSprite = 0;
    std::string fieldText, fieldStyl;
    int selStart = 0, selLength = 0;
    bool readOnly = true;
    int editFix = 0, lastGoodSelStart = 0;
    std::string goodText, goodStyl;
    ButtonState buttons[8];
    int left = 0, top = 0;
    std::string title;
    int focusButton = -1;  // -1: none, or a state of a player that kept none
    int timerMode = 0, timerPeriod = 1000;
    std::string timerScript;
    MovieState movie;
    bool textWindowOpen = false;
    std::string textWindowTitle, textWindowText;
    int textWindowWidth = 400, textWindowHeight = 250;
    std::string random;
    std::string lastSound;
    std::string deathLoc;
    bool stopFor = false, mayDoMoved = true;
    std::vector<std::pair<std::string, bool>> sounds;  // playing: name, looping
};

// Reads the whole state and throws at the first thing that does not fit. The game is const and
// serves only for its limits, the number of cards and of library sprites, so giving up halfway
// costs nothing.
LoadedState Read(const Game& game, const Json& s) {
    const GameWindow& w = *game.window;
    LoadedState st;
    const char* what = "the state";
    st.card = IntOf(s, "card", what, 1, game.settings.numcards);
    for (const Json& e : ArrayOf(s, "numvars", what)) {
        if (!e.is_array() || e.size() != 2) throw Refused("a numeric variable is not a name and a value");
        st.numvars.emplace_back(TextOf(e[0], "a variable's name"), ValueNumber(e[1], "a numeric variable"));
    }
    for (const Json& e : ArrayOf(s, "strvars", what)) {
        if (!e.is_array() || e.size() != 2) throw Refused("a string variable is not a name and a value");
        st.strvars.emplace_back(TextOf(e[0], "a variable's name"), TextOf(e[1], "a string variable"));
    }
    for (const Json& e : ArrayOf(s, "numarrays", what)) {
        if (!e.is_array() || e.size() != 2 || !e[1].is_array()) throw Refused("an array is not a name and a list");
        // Checked before the reserve below, so that an oversized list is turned away before a
        // second copy of it is made.
        if (e[1].size() > 1000000) throw Refused("an array holds more than 1,000,000 elements");
        std::vector<double> values;
        values.reserve(e[1].size());
        for (const Json& v : e[1]) values.push_back(ValueNumber(v, "an array element"));
        st.numarrays.emplace_back(TextOf(e[0], "an array's name"), std::move(values));
    }
    for (const Json& e : ArrayOf(s, "sprites", what)) {
        SpriteState p;
        const char* sw = "a sprite slot";
        // Slot numbers start at 1 and end at 100, matching the 101 entries the restore gives
        // GameSprites. If two entries name the same slot, the later one replaces the earlier when
        // they are put back.
        p.slot = IntOf(e, "slot", sw, 1, 100);
        // Zero is refused as well as numbers past the end, because the restore clones
        // Sprites[library] without a further test.
        p.library = IntOf(e, "library", sw, 1, w.sprites.SpriteCount());
        p.x = IntOf(e, "x", sw, INT32_MIN, INT32_MAX);
        p.y = IntOf(e, "y", sw, INT32_MIN, INT32_MAX);
        p.xScale = IntOf(e, "xscale", sw, INT32_MIN, INT32_MAX);
        p.yscale = IntOf(e, "yscale", sw, INT32_MIN, INT32_MAX);
        p.fade = IntOf(e, "fade", sw, INT32_MIN, INT32_MAX);
        p.xrepeat = IntOf(e, "xrepeat", sw, INT32_MIN, INT32_MAX);
        p.yrepeat = IntOf(e, "yrepeat", sw, INT32_MIN, INT32_MAX);
        p.xflipped = BoolOf(e, "xflipped", sw);
        p.yflipped = BoolOf(e, "yflipped", sw);
        p.hidden = BoolOf(e, "hidden", sw);
        p.timeToDraw = BoolOf(e, "timetodraw", sw);
        st.sprites.push_back(p);
    }
    st.highestSprite = IntOf(s, "highestsprite", what, 0, 100);
    const Json& f = Field(s, "field", what);
    st.fieldText = TextOf(Field(f, "text", "the field"), "the field's text");
    // The styles are binary, so they travel as Base64 inside a JSON text. They are decoded here
    // but parsed only when the field is filled.
    st.fieldStyl = source::Base64Decode(TextOf(Field(f, "styl", "the field"), "the field's styles"));
    st.selStart = IntOf(f, "selstart", "the field", 0, INT32_MAX);
    st.selLength = IntOf(f, "sellength", "the field", 0, INT32_MAX);
    st.readOnly = BoolOf(f, "readonly", "the field");
    st.editFix = IntOf(f, "editfix", "the field", 0, INT32_MAX);
    st.lastGoodSelStart = IntOf(f, "lastgoodselstart", "the field", 0, INT32_MAX);
    st.goodText = TextOf(Field(f, "goodtext", "the field"), "the field's kept text");
    st.goodStyl = TextOf(Field(f, "goodstyl", "the field"), "the field's kept styles");
    const Json& buttons = ArrayOf(s, "buttons", what);
    // The count must match exactly, as the loop below indexes 0 to 7 on both sides.
    if (buttons.size() != 8) throw Refused("the state does not hold eight buttons");
    for (size_t i = 0; i < 8; ++i) {
        const Json& b = buttons[i];
        ButtonState& bs = st.buttons[i];
        bs.caption = TextOf(Field(b, "caption", "a button"), "a button's caption");
        bs.visible = BoolOf(b, "visible", "a button");
        bs.enabled = BoolOf(b, "enabled", "a button");
        bs.bold = BoolOf(b, "bold", "a button");
        bs.italic = BoolOf(b, "italic", "a button");
        bs.underline = BoolOf(b, "underline", "a button");
    }
    const Json& win = Field(s, "window", what);
    st.left = IntOf(win, "left", "the window", INT32_MIN, INT32_MAX);
    st.top = IntOf(win, "top", "the window", INT32_MIN, INT32_MAX);
    st.title = TextOf(Field(win, "title", "the window"), "the window's title");
    // Optional, unlike its neighbours: a state without it is accepted and keeps the default of -1.
    if (win.contains("focusbutton")) st.focusButton = IntOf(win, "focusbutton", "the window", -1, 7);
    const Json& timer = Field(s, "timer", what);
    st.timerMode = IntOf(timer, "mode", "the timer", 0, 2);
    st.timerPeriod = IntOf(timer, "period", "the timer", 0, INT32_MAX);
    st.timerScript = TextOf(Field(timer, "script", "the timer"), "the timer's script");
    // A missing entry is no error; it says that no movie was loaded when the state was taken.
    if (s.contains("movie")) {
        const Json& m = s["movie"];
        st.movie.present = true;
        st.movie.path = TextOf(Field(m, "path", "the movie"), "the movie's file");
        st.movie.left = IntOf(m, "left", "the movie", INT32_MIN, INT32_MAX);
        st.movie.top = IntOf(m, "top", "the movie", INT32_MIN, INT32_MAX);
        st.movie.controller = IntOf(m, "controller", "the movie", INT32_MIN, INT32_MAX);
        st.movie.visible = BoolOf(m, "visible", "the movie");
        st.movie.playing = BoolOf(m, "playing", "the movie");
        st.movie.looping = BoolOf(m, "looping", "the movie");
        st.movie.position = ValueNumber(Field(m, "position", "the movie"), "the movie's position");
    }
    const Json& tw = Field(s, "textwindow", what);
    st.textWindowOpen = BoolOf(tw, "open", "the text window");
    st.textWindowTitle = TextOf(Field(tw, "title", "the text window"), "the text window's title");
    st.textWindowText = TextOf(Field(tw, "text", "the text window"), "the text window's text");
    st.textWindowWidth = IntOf(tw, "width", "the text window", 0, 32000);
    st.textWindowHeight = IntOf(tw, "height", "the text window", 0, 32000);
    st.random = TextOf(Field(s, "random", what), "the random numbers");
    // Tries the text on a throwaway generator. If it failed only on the game's own generator, the
    // variables and the card would already have been replaced.
    std::mt19937_64 probe;
    std::istringstream in(st.random);
    if (!(in >> probe)) throw Refused("the random numbers' state is damaged");
    st.lastSound = TextOf(Field(s, "lastsound", what), "the last sound");
    st.deathLoc = TextOf(Field(s, "deathloc", what), "the stop marker");
    st.stopFor = BoolOf(s, "stopfor", what);
    st.mayDoMoved = BoolOf(s, "maydomoved", what);
    // Names are not looked up here. A sound the game does not have is passed over when the sounds
    // are started, without refusing the state.
    for (const Json& e : ArrayOf(s, "sounds", what)) {
        std::string name = TextOf(Field(e, "name", "a sound"), "a sound's name");
        st.sounds.emplace_back(std::move(name), BoolOf(e, "looping", "a sound"));
    }
    return st;
}

// The library sprite a slot's sprite was made from: the first of its name.
int LibraryIndex(const GameWindow& w, const std::string& name) {
    // The search starts at entry 1, which leaves 0 free to mean that no library sprite has the
    // name.
    for (size_t i = 1; i < w.sprites.Sprites.size(); ++i)
        if (w.sprites.Sprites[i] && w.sprites.Sprites[i]->Name == name) return int(i);
    return 0;
}

}  // namespace

std::string GameFingerprint(const Game& game) {
    // Covers just the data file's bytes, so renaming or moving the file keeps its states usable,
    // while changing one byte makes them those of another game.
    return Fingerprint(game.dataBytes ? *game.dataBytes : std::string_view());
}

// Needs game.window to be set, which is not tested here. The result shares nothing with the game:
// strings, numbers and array elements are copied into the JSON, so the game may run on while the
// result is kept.
Json CaptureSaveState(Game& game) {
    GameWindow& w = *game.window;
    Json s = Json::object();
    s["card"] = w.card;
    const VariableStores& vars = *w.engine.vars;
    Json nums = Json::array(), strs = Json::array(), arrays = Json::array();
    vars.numvars.ForEach([&](const std::string& name, double v) { nums.push_back({Text(name), NumberValue(v)}); });
    vars.strvars.ForEach([&](const std::string& name, const std::string& v) { strs.push_back({Text(name), Text(v)}); });
    vars.numarrays.ForEach([&](const std::string& name, const std::shared_ptr<KLNumArray>& a) {
        Json list = Json::array();
        // A name bound to no array is written with an empty list, and comes back as an array of no
        // elements.
        if (a)
            for (double v : a->thearray) list.push_back(NumberValue(v));
        arrays.push_back({Text(name), std::move(list)});
    });
    s["numvars"] = std::move(nums);
    s["strvars"] = std::move(strs);
    s["numarrays"] = std::move(arrays);
    Json sprites = Json::array();
    for (size_t i = 1; i < w.sprites.GameSprites.size(); ++i) {
        const KLSprite* p = w.sprites.GameSprites[i].get();
        // Empty slots are skipped, which is why each sprite carries its slot number instead of
        // relying on its place in the list.
        if (!p) continue;
        sprites.push_back({
            {"slot", int(i)}, {"library", LibraryIndex(w, p->Name)}, {"x", p->x}, {"y", p->y},
            {"xscale", p->xScale}, {"yscale", p->yscale}, {"fade", p->fade}, {"xrepeat", p->xrepeat},
            {"yrepeat", p->yrepeat}, {"xflipped", p->XFlipped}, {"yflipped", p->YFlipped}, {"hidden", p->hidden},
            {"timetodraw", p->TimeToDraw},
        });
    }
    s["sprites"] = std::move(sprites);
    s["highestsprite"] = w.sprites.HighestSprite;
    TextField& f = w.win.field();
    s["field"] = {
        {"text", Text(f.text())},
        {"styl", source::Base64Encode(EncodeStyl(f.styleRuns()))},
        {"selstart", f.selStart()},
        {"sellength", f.selLength()},
        {"readonly", f.readOnly()},
        {"editfix", w.fieldGuard.EditFix},
        {"lastgoodselstart", w.fieldGuard.LastGoodEditableSelStart},
        {"goodtext", Text(w.fieldGuard.FieldGoodText)},
        {"goodstyl", Text(w.fieldGuard.FieldGoodStyl)},
    };
    Json buttons = Json::array();
    for (int i = 0; i < 8; ++i) {
        PushButton& b = w.win.button(i);
        buttons.push_back({{"caption", Text(b.caption())}, {"visible", b.visible()}, {"enabled", b.enabled()},
                           {"bold", b.bold()}, {"italic", b.italic()}, {"underline", b.underline()}});
    }
    s["buttons"] = std::move(buttons);
    const Rect g = w.win.geometry();
    s["window"] = {{"left", g.left}, {"top", g.top}, {"title", Text(w.win.title())}, {"focusbutton", w.win.focusButton()}};
    s["timer"] = {{"mode", w.timers.MasterTimer.mode()},
                  {"period", w.timers.MasterTimer.period()},
                  {"script", Text(w.timers.TimerScript)}};
    // The entry is left out altogether when there is no movie control or nothing is loaded in it;
    // Read takes the absence as "no movie".
    if (w.movie.TheMovie && w.movie.TheMovie->hasMovie()) {
        const MoviePlayer& m = *w.movie.TheMovie;
        s["movie"] = {{"path", Text(m.path())},         {"left", m.geometry().left}, {"top", m.geometry().top},
                      {"controller", m.controllerStyle()}, {"visible", m.visible()},    {"playing", m.isPlaying()},
                      {"looping", m.looping()},          {"position", m.position()}};
    }
    const TextWindow& tw = game.platform.textWindow();
    s["textwindow"] = {{"open", tw.isOpen()},          {"title", Text(tw.title())},
                       {"text", Text(tw.text())},      {"width", tw.geometry().width},
                       {"height", tw.geometry().height}};
    std::ostringstream random;
    // Streams the generator's full internal state as text, not its seed, so the numbers drawn
    // after a restore go on from the very point of the save.
    random << w.engine.Random;
    s["random"] = random.str();
    // No last sound is written as an empty name, which the restore turns back into a null pointer.
    s["lastsound"] = Text(w.sounds.LastSound ? w.sounds.LastSound->name : std::string());
    s["deathloc"] = Text(w.engine.DeathLoc);
    s["stopfor"] = w.engine.StopFOR;
    s["maydomoved"] = w.events.mayDoMoved;
    Json sounds = Json::array();
    // Sounds that are merely loaded are not listed. How far a sound has played is not recorded
    // either, so it can only be started anew.
    for (size_t i = 1; i < w.sounds.Sounds.size(); ++i)
        if (w.sounds.Sounds[i] && w.IsSoundPlaying(w.sounds.Sounds[i]))
            sounds.push_back({{"name", Text(w.sounds.Sounds[i]->name)}, {"looping", w.sounds.Sounds[i]->looping}});
    s["sounds"] = std::move(sounds);
    // Recorded so that the notice can say what the load closes.
    Json files = Json::array();
    for (int n = 1; n <= 5; ++n) {
        if (w.Files.FILEOUT[size_t(n)]) files.push_back({{"slot", n}, {"kind", "output"}});
        if (w.Files.FILEIN[size_t(n)]) files.push_back({{"slot", n}, {"kind", "input"}});
    }
    s["files"] = std::move(files);
    Json sockets = Json::array();
    for (int n = 1; n <= 10; ++n)
        if (w.GameSockets[size_t(n)]) sockets.push_back(n);
    s["sockets"] = std::move(sockets);
    return Json{{"format", kFormat},
                {"version", kSaveStateVersion},
                {"game", {{"name", Text(game.settings.thegamename)}, {"fingerprint", GameFingerprint(game)}}},
                {"saved", UtcNow()},
                {"card", w.card},
                {"state", std::move(s)}};
}

// The tests run from the general to the particular: format, version, game, then the contents. Each
// returns its reason at once, and up to the end of Read neither the game nor notice has been
// touched. From there on nothing is refused; what cannot be brought back goes into notice.
std::string RestoreSaveState(Game& game, const Json& saved, std::string& notice) {
    if (!game.window) return "no game is running";
    if (!saved.is_object() || saved.value("format", "") != kFormat) return "the file is not a save state";
    if (!saved.contains("version") || !saved["version"].is_number_integer()) return "the save state has no version";
    // Only newer states are turned away: with a player at version 1, a state of version 2 is
    // refused, and one of version 1 or less goes on to the next test.
    if (saved["version"].get<int64_t>() > kSaveStateVersion)
        return "the save state is of a newer version of the player (" + saved["version"].dump() + ")";
    // The conditional makes a temporary copy in either case, and the const reference keeps it
    // alive to the end of the function. A missing entry becomes null, which the next test refuses.
    const Json& gameInfo = saved.contains("game") ? saved["game"] : Json();
    if (!gameInfo.is_object() || !gameInfo.contains("fingerprint") || !gameInfo["fingerprint"].is_string())
        return "the save state does not say which game it is of";
    if (gameInfo["fingerprint"].get<std::string>() != GameFingerprint(game)) {
        // Used for the message alone. A name not stored as a plain string is left out rather than
        // turning the refusal into an exception.
        std::string name = gameInfo.contains("name") && gameInfo["name"].is_string() ? gameInfo["name"].get<std::string>() : "";
        return "the save state is of another game" + (name.empty() ? std::string() : " (\"" + name + "\")") +
               " or of another version of this one";
    }
    LoadedState st;
    try {
        // With no "state" the reader gets null, and its first field lookup refuses that. Assigning
        // from Read means st is filled completely or not at all.
        st = Read(game, saved.contains("state") ? saved["state"] : Json());
    } catch (const Refused& e) {
        return std::string("the save state is damaged: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("the save state is damaged: ") + e.what();
    }

    // Checked whole: now it is put back.
    GameWindow& w = *game.window;
    notice.clear();
    w.StopSound(nullptr);
    std::vector<std::string> closed;  // "output file 1", "socket 3": for the notice
    for (int n = 1; n <= 5; ++n) {
        // The names are gathered before the resets below, after which an open slot could not be
        // told from an empty one.
        if (w.Files.FILEOUT[size_t(n)]) closed.push_back("output file " + std::to_string(n));
        if (w.Files.FILEIN[size_t(n)]) closed.push_back("input file " + std::to_string(n));
        w.Files.FILEOUT[size_t(n)].reset();
        w.Files.FILEIN[size_t(n)].reset();
    }
    VariableStores& vars = *w.engine.vars;
    // Emptied first, so that variables the game made after the save do not survive among the
    // restored ones.
    vars.numvars.Clear();
    vars.strvars.Clear();
    vars.numarrays.Clear();
    for (auto& [name, v] : st.numvars) vars.numvars.Set(name, v);
    for (auto& [name, v] : st.strvars) vars.strvars.Set(name, v);
    for (auto& [name, values] : st.numarrays) {
        // Each name gets a new array instead of having its old one refilled, so anything still
        // holding the old array does not see the restored values. Moving the values is fine, as
        // st.numarrays is not read again.
        auto a = std::make_shared<KLNumArray>();
        a->thearray = std::move(values);
        vars.numarrays.Set(name, std::move(a));
    }
    // Comes before the field, buttons and sprites, so that the saved contents below have the last
    // word over anything that showing the card sets.
    w.ShowCardAsIs(st.card);
    TextField& f = w.win.field();
    f.setStyledText(st.fieldText, ParseStyl(st.fieldStyl));
    f.setReadOnly(st.readOnly);
    // Set after the text, because the offsets count within the restored text and not the one it
    // replaces.
    f.setSelection(st.selStart, st.selLength);
    w.fieldGuard.EditFix = st.editFix;
    w.fieldGuard.LastGoodEditableSelStart = st.lastGoodSelStart;
    w.fieldGuard.FieldGoodText = st.goodText;
    w.fieldGuard.FieldGoodStyl = st.goodStyl;
    for (int i = 0; i < 8; ++i) {
        PushButton& b = w.win.button(i);
        const ButtonState& bs = st.buttons[i];
        b.setCaption(bs.caption);
        b.setVisible(bs.visible);
        b.setEnabled(bs.enabled);
        b.setBold(bs.bold);
        b.setItalic(bs.italic);
        b.setUnderline(bs.underline);
    }
    for (auto& slot : w.sprites.GameSprites) slot.reset();
    // Makes indexes 0 to 100 valid, so that the highest slot Read lets through, 100, can be
    // assigned below. Entry 0 stays empty.
    w.sprites.GameSprites.resize(101);
    for (const SpriteState& p : st.sprites) {
        // The library sprite serves as a pattern and is not altered. The clone supplies what the
        // state does not store, and the assignments below override the rest.
        auto s = w.sprites.Sprites[size_t(p.library)]->Clone();
        s->x = p.x;
        s->y = p.y;
        s->xScale = p.xScale;
        s->yscale = p.yscale;
        s->fade = p.fade;
        s->xrepeat = p.xrepeat;
        s->yrepeat = p.yrepeat;
        s->XFlipped = p.xflipped;
        s->YFlipped = p.yflipped;
        s->hidden = p.hidden;
        s->TimeToDraw = p.timeToDraw;
        // Runs after the scale, flips and repeats are in place, so that it works from the restored
        // values and not from those of the library sprite.
        s->PreparePicture(game);
        w.sprites.GameSprites[size_t(p.slot)] = std::move(s);
    }
    w.sprites.HighestSprite = st.highestSprite;
    w.win.setTitle(st.title);
    w.win.setFocusButton(st.focusButton);
    w.win.setPosition(st.left, st.top);
    // The mode goes to 0 while script and period change, and the saved mode is set last. The timer
    // is thus never in its restored mode with the previous script or period.
    w.timers.MasterTimer.setMode(0);
    w.timers.TimerScript = st.timerScript;
    w.timers.MasterTimer.setPeriod(st.timerPeriod);
    w.timers.MasterTimer.setMode(st.timerMode);
    // Without a movie control this is all skipped. With one, the current movie is stopped,
    // unloaded and hidden even if the state holds none, since a movie started after the save must
    // not stay on the card.
    if (w.movie.TheMovie) {
        MoviePlayer& m = *w.movie.TheMovie;
        m.stop();
        m.unload();
        m.setVisible(false);
        if (st.movie.present) {
            std::string error;
            m.setControllerStyle(st.movie.controller);
            if (m.load(st.movie.path, error)) {
                // Only the place is saved, so width and height come from the movie just loaded;
                // this must therefore follow load().
                Rect g = m.geometry();
                m.setGeometry({st.movie.left, st.movie.top, g.width, g.height});
                m.setLooping(st.movie.looping);
                m.setPosition(st.movie.position);
                m.setVisible(st.movie.visible);
                // Playing comes last, once looping and position are set, so the movie does not
                // start from its beginning and then jump.
                if (st.movie.playing) m.play();
            } else {
                // By now the rest of the game has changed, so a missing movie is no refusal: the
                // load goes on and the movie control stays hidden.
                notice += "the movie " + st.movie.path + " could not be opened again; ";
            }
        }
    }
    TextWindow& tw = game.platform.textWindow();
    if (st.textWindowOpen) {
        // The state holds the text window's size but not its place, so the window keeps the place
        // it has now.
        const Rect g = tw.geometry();
        tw.show(st.textWindowTitle, st.textWindowText, {g.left, g.top, st.textWindowWidth, st.textWindowHeight});
    } else if (tw.isOpen()) {
        tw.close();
    }
    std::istringstream random(st.random);
    // Read has already parsed this same text once, so the extraction is known to succeed.
    random >> w.engine.Random;
    w.sounds.LastSound = st.lastSound.empty() ? nullptr : w.sounds.GetSound(st.lastSound);
    w.engine.DeathLoc = st.deathLoc;
    w.engine.StopFOR = st.stopFor;
    w.events.mayDoMoved = st.mayDoMoved;
    // Both are reset before drawing, so that DrawPicture does not go by a count or setting left
    // from the game before the load.
    w.drawing.screenchanges = 0;
    w.drawing.drawsmart = false;
    w.DrawPicture();
    // Sounds start again from their beginning.
    for (const auto& [name, looping] : st.sounds) {
        auto s = w.sounds.GetSound(name);
        if (!s) continue;
        if (looping) w.LoopSound(s);
        else w.PlaySound(name, false);
    }
    if (!st.sounds.empty()) notice += "sounds start again from their beginning; ";
    // Sockets cannot be carried over: each is closed as if its peer had gone.
    for (int n = 1; n <= 10; ++n) {
        // Sockets already closed are neither told again nor listed. For the others Gone() is
        // called with the variables and the card already restored.
        if (auto& sock = w.GameSockets[size_t(n)]; sock && sock->state() != SocketState::Closed) {
            sock->Gone();
            closed.push_back("socket " + std::to_string(n));
        }
    }
    if (!closed.empty()) {
        // First: what the game will miss.
        std::string text = "closed ";
        // Joins the names with commas and a final "and": three entries give "closed output file 1,
        // input file 2 and socket 3". With a single entry neither is added.
        for (size_t i = 0; i < closed.size(); ++i)
            text += (i == 0 ? "" : i + 1 == closed.size() ? " and " : ", ") + closed[i];
        notice = text + "; " + notice;
    }
    // Each part of the notice ends in "; ", and the last of these is cut off here. An empty notice
    // has nothing to cut.
    if (notice.size() >= 2) notice.resize(notice.size() - 2);
    return {};
}

std::string SaveStateFile(Game& game, const std::string& path) {
    namespace fs = std::filesystem;
    // The state is captured and turned into text before the disk is touched, so a failure there
    // leaves no file behind.
    const std::string text = CaptureSaveState(game).dump() + "\n";
    // The temporary file lies beside the target, so the rename stays within one directory and need
    // not copy between file systems.
    const fs::path target(path), temp = target.string() + ".partial";
    std::error_code ec;
    fs::remove(temp, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed by hand before the test, since buffered text may only reach the disk now. A full
        // disk would otherwise show up in the destructor, which reports nothing.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return "cannot write " + path;
        }
    }
    // Up to this step the old state is untouched. The rename replaces it in one go, so a reader
    // finds either the old file or the new one.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "cannot write " + path;
    }
    return {};
}

std::string LoadStateFile(Game& game, const std::string& path, std::string& notice) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "no save state at " + path;
    // Tested before parsing, which would hold the whole file in memory. If the size cannot be
    // read, file_size returns the largest uintmax_t, and the file is refused here as well.
    if (fs::file_size(path, ec) > kMaxStateFileBytes) return "the file is too large to be a save state";
    std::ifstream in(path, std::ios::binary);
    // The false turns parse exceptions off: broken input, or further text after the first value,
    // gives a discarded value that the next line tests.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) return "the save state is damaged: it is not whole JSON (cut short?)";
    return RestoreSaveState(game, j, notice);
}

}  // namespace kl
