/*
 * Converts between a folder holding game.json with its media and script files, and the records of
 * a DataFile. PackSource runs a Packer, which parses game.json, reads the files it names through
 * ReadInside and encodes buttons, click areas, cards and settings into record bytes.
 * UnpackToSource runs an Unpacker, which parses those records, writes scripts and media with put,
 * and writes game.json last. The two classes mirror each other: flag masks, slot names and
 * defaults must match on both sides, or a repack changes the data.
 */
#include "formats/gamesource/GameSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "formats/datafile/RecordFormat.h"
#include "formats/io/OpenBeneath.h"
#include "formats/datafile/Settings.h"
#include "formats/styl/Styl.h"
#include "formats/text/Utf8.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/datafile/ScriptText.h"
#include "formats/gamesource/JsonValues.h"
#include "formats/gamesource/MediaFiles.h"

namespace fs = std::filesystem;

namespace kl::source {

namespace {

const char* const kFormat = "kestrelite-game-source 1";

// A name's position is the slot's index in a card's stored script list, so reordering or inserting
// names would move scripts to other slots. "slot9" and "slot10" have the same form that SlotName
// gives to indexes past the table.
const char* const kCardSlots[16] = {
    "open", "close", "keyDown", "mouseMove", "mouseEnter", "mouseExit", "mouseDown", "mouseUp",
    "moved", "slot9", "slot10", "socketConnected", "socketCommand", "socketError", "input", "mouseDrag",
};
// The first fourteen indexes hold the same kinds of slot as a card's, but the tables part after
// that: "mouseDrag" is 15 for a card and 19 here. Each script list must therefore be used with its
// own table.
const char* const kGlobalSlots[20] = {
    "openGame", "closeGame", "keyDown", "mouseMove", "mouseEnter", "mouseExit", "mouseDown",
    "mouseUp", "moved", "slot9", "slot10", "socketConnected", "socketCommand", "socketError",
    "newGame", "openSavedGame", "saveGame", "slot17", "helpAndInput", "mouseDrag",
};

// N is deduced from the table, so SlotName(kCardSlots, 16) gives "slot16" instead of reading past
// the end. Packing looks keys up with this function and unpacking writes them with it, which keeps
// both directions in step.
template <size_t N>
std::string SlotName(const char* const (&names)[N], size_t i) {
    return i < N ? names[i] : "slot" + std::to_string(i);
}

// An error that already says where it is ("button 1: ...").
struct Located : SourceError {
    using SourceError::SourceError;
};

// Runs fn, prefixing any error with where.
template <typename Fn>
auto Within(const std::string& where, Fn&& fn) -> decltype(fn()) {
    // Calls nest: pack wraps a card, and card wraps its buttons, click areas and picture. Located
    // must be caught before std::exception, its base, or nested places would be joined as if they
    // were messages.
    try {
        return fn();
    } catch (const Located& e) {
        // A fault "goToCard must be ..." in the second button of card 3 first becomes "button 2:
        // goToCard must be ..." and then, here, "card 3, button 2: goToCard must be ...".
        throw Located(where + ", " + e.what());
    } catch (const std::exception& e) {
        throw Located(where + ": " + e.what());
    }
}

// The player opens no data file larger than this, so no item of one may be.
constexpr uint64_t kMaxItemBytes = uint64_t(1) << 30;

// A file of the source folder, opened below it by handle: a symbolic link
// that leads out of the folder (to ~/.ssh/id_rsa, say) is refused, as is a
// file with a second name (a hard link, which may be a file of anywhere on
// the same disk: the player refuses such files in a game's places too) and
// a file too large for a data file, before anything is read.
std::string ReadInside(const fs::path& dir, const std::string& rel, const char* folder = "the source folder") {
    const std::string shown = (dir / rel).string();
    // O_PATH gives a handle that serves only as the starting point for OpenBeneath; the folder
    // itself is not read through it.
    int root = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) throw SourceError("cannot read " + shown);
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO without a writer; the S_ISREG
    // test below then refuses it. The flag is cleared again before the bytes are read.
    int fd = OpenBeneath(root, rel, O_RDONLY | O_NONBLOCK);
    // Saved at once, because close may overwrite errno and the choice of message below depends on
    // it.
    const int error = errno;
    ::close(root);
    if (fd < 0) {
        if (error == EXDEV || error == ELOOP)
            throw SourceError(shown + " is a link that leads out of " + folder + ": refused");
        throw SourceError("cannot read " + shown);
    }
    struct stat st {};
    std::string bytes;
    try {
        // The checks use the open descriptor, not the name, so they hold for the very file that is
        // read even if the name is replaced in the meantime.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw SourceError("cannot read " + shown);
        if (st.st_nlink > 1)
            throw SourceError(shown + " has a second name (a hard link, perhaps to a file outside " + folder +
                              "): refused; copy it instead");
        if (uint64_t(st.st_size) > kMaxItemBytes)
            throw SourceError(shown + " is larger than a data file may hold (" + std::to_string(st.st_size) +
                              " bytes; 1 GiB at most)");
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The size from fstat is the upper limit of what is read: bytes added to the file
        // afterwards are left out.
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked for, so done counts what has arrived and the
        // next read goes on from there. A read interrupted by a signal is repeated.
        while (done < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        bytes.resize(done);  // shortened while read: what was there
    } catch (...) {
        ::close(fd);
        // Everything thrown after the open passes here, a failed allocation in resize included, so
        // the descriptor is closed on the error path too.
        throw;
    }
    ::close(fd);
    return bytes;
}

// Creates the parent folders on demand, so callers can name "cards/001/open.txt" without preparing
// anything. An existing file of that name is replaced. A failed open leaves the stream in its fail
// state, so the one test after the write covers it as well.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw SourceError("cannot write " + p.string());
}

// A name as part of a file name: letters, digits, '-' and '_' only.
std::string Safe(const std::string& name) {
    // Works byte by byte and cuts the result at 40 bytes. Different names can give the same
    // result, for example "a b" and "a/b" both give "a_b"; callers put a Numbered index in front
    // to keep the file names apart.
    std::string s;
    for (unsigned char c : name) s += std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_';
    return s.substr(0, 40);
}

// Pads with zeros to at least width digits: Numbered(7, 3) is "007", while Numbered(1234, 3) stays
// "1234". The size test comes before the subtraction because width - s.size() is unsigned and
// would wrap for longer numbers.
std::string Numbered(size_t i, int width) {
    std::string s = std::to_string(i);
    return std::string(s.size() < size_t(width) ? width - s.size() : 0, '0') + s;
}

// A whole number of the given range from j[key], or def when the key is absent.
uint32_t Uint(const Json& j, const char* key, uint32_t max, uint32_t def = 0) {
    // Only an absent key gives the default. A key that is present with null, a fraction or a text
    // fails the integer test below and is reported.
    if (!j.contains(key)) return def;
    const Json& v = j.at(key);
    // Compared as a signed 64-bit value before narrowing, so with max 65535 the value 65536 is an
    // error and does not turn into 0.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > int64_t(max))
        throw SourceError(std::string(key) + " must be a whole number from 0 to " + std::to_string(max));
    return uint32_t(v.get<int64_t>());
}

// A path of game.json names a file of the folder: relative, and never
// climbing out through "..".
bool StaysInside(const std::string& path) {
    // A test of the text alone, without looking at the disk; links are dealt with later by
    // ReadInside. Whole path parts are compared, so "a/../b" is refused although it would end up
    // inside, while "..a/b" passes. The empty path is refused as well.
    const fs::path p(path);
    if (path.empty() || p.has_root_path()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// Compares without regard to case: "Title.PNG" matches ".png". ext must be given in lower case and
// with its dot.
bool HasExtension(const std::string& path, const char* ext) {
    std::string e = fs::path(path).extension().string();
    for (auto& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}

// ---------------------------------------------------------------- packing

class Packer {
public:
    // dir_ is the root for everything read; the methods take paths of game.json relative to it.
    explicit Packer(fs::path dir) : dir_(std::move(dir)) {}

    // Paths taken from game.json pass through here for the StaysInside test. A value that is not a
    // string makes get throw, and the Within around the caller adds the place.
    std::string file(const Json& j) {
        const std::string path = j.get<std::string>();
        if (!StaysInside(path)) throw SourceError("\"" + path + "\" is not a path inside the source folder");
        return ReadInside(dir_, path);
    }
    // null, which is also what callers pass for an absent key, means an empty script.
    // Unpacker::script writes null for an empty script, so the two agree.
    std::string script(const Json& j) { return j.is_null() ? std::string() : TextToScript(file(j)); }

    // Script slots: an object of slot names and paths, and the slot count.
    template <size_t N>
    std::vector<std::string> slots(const Json& scripts, size_t count, const char* const (&names)[N]) {
        // Slots that scripts does not mention stay empty strings, so the result has exactly count
        // entries in index order.
        std::vector<std::string> out(count);
        for (auto it = scripts.begin(); it != scripts.end(); ++it) {
            // The search goes only up to count, not to the end of the table: with 10 slots,
            // "input" (index 14) is an error. With 18 card slots, "slot16" and "slot17" are
            // accepted. A named slot has only its name, so "slot3" is not found where index 3 is
            // "mouseMove".
            size_t i = 0;
            while (i < count && SlotName(names, i) != it.key()) ++i;
            if (i == count) throw SourceError("no script slot \"" + it.key() + "\" among " + std::to_string(count));
            out[i] = script(it.value());
        }
        return out;
    }

    // Only a ".png" is converted. Another file is taken as stored picture bytes, which is how the
    // ".pict" files that unpacking writes come back unchanged.
    std::string picture(const Json& j) {
        if (j.is_null()) return {};
        const std::string path = j.get<std::string>();
        return HasExtension(path, ".png") ? PngToPict(file(j)) : file(j);
    }

    std::string button(const Json& j) {
        // A stored record wins over the readable keys: when "record" is present, none of the
        // others is looked at. Click areas and cards do the same.
        if (j.contains("record")) return JsonToBytes(j.at("record"));
        ButtonRecord b;
        // The choice decides two things that must agree: whether the caption is converted to
        // MacRoman, and whether bit 0x20 of flags2 marks it as UTF-8. Values other than "utf8"
        // count as MacRoman.
        const bool utf8 = j.value("captionEncoding", std::string("utf8")) == "utf8";
        const std::string caption = JsonToBytes(j.value("caption", Json()));
        b.caption = utf8 ? caption : utf8::ToMacRoman(caption);
        // "enabled" and "visible" default to true, so a button without these keys gets 0x80 | 0x04
        // = 0x84. Unpacker::button writes both of them out and the other flags only when set,
        // relying on their default of false.
        b.flags = uint8_t((j.value("enabled", true) ? 0x80 : 0) | (j.value("bold", false) ? 0x40 : 0) |
                          (j.value("italic", false) ? 0x20 : 0) | (j.value("underline", false) ? 0x10 : 0) |
                          (j.value("doMenu", false) ? 0x08 : 0) | (j.value("visible", true) ? 0x04 : 0));
        b.script = script(j.value("script", Json()));
        b.gotoCard = uint16_t(Uint(j, "goToCard", 65535));
        b.menuAction = uint8_t(Uint(j, "menuAction", 255));
        b.flags2 = uint8_t((j.value("soundWaitFinished", false) ? 0x80 : 0) |
                           (j.value("soundLooping", false) ? 0x40 : 0) | (utf8 ? 0x20 : 0));
        b.sound = JsonToBytes(j.value("sound", Json()));
        return EncodeButtonRecord(b);
    }

    std::string clickArea(const Json& j) {
        if (j.contains("record")) return JsonToBytes(j.at("record"));
        ClickAreaRecord a;
        // The bits differ from a button's: here 0x40 is soundWaitFinished and 0x20 is doMenu. An
        // area with no flag keys gets 0x80.
        a.flags = uint8_t((j.value("enabled", true) ? 0x80 : 0) | (j.value("soundWaitFinished", false) ? 0x40 : 0) |
                          (j.value("doMenu", false) ? 0x20 : 0) | (j.value("invert", false) ? 0x04 : 0) |
                          (j.value("doOnDown", false) ? 0x02 : 0) | (j.value("soundLooping", false) ? 0x01 : 0));
        a.script = script(j.value("script", Json()));
        a.sound = JsonToBytes(j.value("sound", Json()));
        a.left = uint16_t(Uint(j, "left", 65535));
        a.top = uint16_t(Uint(j, "top", 65535));
        a.width = uint16_t(Uint(j, "width", 65535));
        a.height = uint16_t(Uint(j, "height", 65535));
        a.gotoCard = uint16_t(Uint(j, "goToCard", 65535));
        a.menuAction = uint8_t(Uint(j, "menuAction", 255));
        return EncodeClickAreaRecord(a);
    }

    std::string card(const Json& j) {
        if (j.contains("record")) return JsonToBytes(j.at("record"));
        CardRecord c;
        c.flags = uint8_t((j.value("framePicture", false) ? 0x08 : 0) | (j.value("frameText", false) ? 0x04 : 0) |
                          (j.value("doPlaySound", false) ? 0x02 : 0) | (j.value("widePicture", false) ? 0x01 : 0));
        const Json text = j.value("text", Json());
        // The lines of an array are joined by '\r' with none at the end, so ["a", "b", ""] gives
        // "a\rb\r". A plain string or a base64 object is taken as it is.
        if (text.is_array()) {
            for (size_t i = 0; i < text.size(); ++i) c.text += (i ? "\r" : "") + text[i].get<std::string>();
        } else {
            c.text = JsonToBytes(text);
        }
        const Json style = j.value("style", Json());
        // An array holds readable runs to be encoded; otherwise the value is null for no styles or
        // a base64 object with the stored bytes.
        c.styl = style.is_array() ? EncodeStyl(JsonToStyleRuns(style)) : JsonToBytes(style);
        // The default of 16 must stay equal to the count at which Unpacker::card leaves
        // "scriptSlots" out; the same goes for the 20 global slots in pack.
        c.scripts = slots(j.value("scripts", Json::object()), Uint(j, "scriptSlots", 256, 16), kCardSlots);
        c.picture = Within("the picture", [&] { return picture(j.value("picture", Json())); });
        c.bgColor = HexToColor(j.value("background", std::string("#ffffff")));
        const Json buttons = j.value("buttons", Json::array());
        // Places are counted from 1, matching the numbers in the file names that unpacking gives
        // to button and area scripts.
        for (size_t i = 0; i < buttons.size(); ++i)
            c.buttons.push_back(Within("button " + std::to_string(i + 1), [&] { return button(buttons[i]); }));
        const Json areas = j.value("clickAreas", Json::array());
        for (size_t i = 0; i < areas.size(); ++i)
            c.clickAreas.push_back(Within("click area " + std::to_string(i + 1), [&] { return clickArea(areas[i]); }));
        c.soundFlags = uint8_t((j.value("soundWaitFinished", false) ? 0x80 : 0) | (j.value("soundLooping", false) ? 0x40 : 0));
        c.sound = JsonToBytes(j.value("sound", Json()));
        return EncodeCardRecord(c);
    }

    std::string settings(const Json& root, size_t cards) {
        // Stored settings are used as they are, so in that case the card count passed in is not
        // written into them.
        if (root.contains("settingsRecord")) return JsonToBytes(root.at("settingsRecord"));
        const Json j = root.value("settings", Json::object());
        Settings s;
        // The count comes from the "cards" array; there is no key for it in the settings.
        s.numcards = int(cards);
        s.thegamename = JsonToBytes(j.value("name", Json()));
        s.HideDesk = j.value("hideDesktop", false);
        s.Centered = j.value("centered", true);
        s.Fullscreen = j.value("fullscreen", false);
        s.AboutTXT = JsonToBytes(j.value("about", Json()));
        s.WindowSize = int(Uint(j, "windowSize", 255, 1));
        s.begincard = int(Uint(j, "startCard", 65535, 1));
        s.HasNewMenu = j.value("newMenu", false);
        s.HasOpenSaveMenus = j.value("openSaveMenus", false);
        s.HasGameMenu = j.value("gameMenu", false);
        s.GameMenuName = JsonToBytes(j.value("gameMenuName", Json()));
        s.hidetitlebar = j.value("hideTitleBar", false);
        return EncodeSettings(s);
    }

    PackedGame pack() {
        // Read through ReadInside like the other files, so a game.json that is a link out of the
        // folder is refused too.
        const Json root = Json::parse(ReadInside(dir_, "game.json"));
        PackedGame out;
        DataFile& f = out.file;
        // Taken before the settings because they need its size; the cards themselves are encoded
        // further down.
        const Json cards = root.value("cards", Json::array());
        f.settings = Within("the settings", [&] { return settings(root, cards.size()); });
        f.globalScripts = Within("the global scripts", [&] {
            return slots(root.value("globalScripts", Json::object()), Uint(root, "globalScriptSlots", 256, 20),
                         kGlobalSlots);
        });
        const Json sprites = root.value("sprites", Json::array());
        for (size_t i = 0; i < sprites.size(); ++i) {
            Within("sprite " + std::to_string(i + 1), [&] {
                const Json& j = sprites[i];
                SpriteRecord s;
                s.name = JsonToBytes(j.value("name", Json()));
                // One "image" yields both picture and mask. Without it the two are separate files,
                // and either may be absent and is then stored empty.
                if (j.contains("image")) {
                    SpriteData d = PngToSprite(file(j.at("image")));
                    s.picture = d.picture;
                    s.mask = d.mask;
                } else {
                    s.picture = picture(j.value("picture", Json()));
                    s.mask = picture(j.value("mask", Json()));
                }
                f.sprites.push_back(std::move(s));
            });
        }
        const Json sounds = root.value("sounds", Json::array());
        for (size_t i = 0; i < sounds.size(); ++i) {
            Within("sound " + std::to_string(i + 1), [&] {
                const Json& j = sounds[i];
                SoundRecord s;
                s.name = JsonToBytes(j.value("name", Json()));
                if (j.contains("wav")) {
                    s.data = WavToSnd(file(j.at("wav")));
                } else if (j.contains("data")) {
                    s.data = file(j.at("data"));
                    // Empty data is how unpack recognises a sound kept in a separate file, so a
                    // stored sound without bytes would come back as a different kind.
                    if (s.data.empty()) throw SourceError("the stored data is empty");
                } else {
                    s.fileName = JsonToBytes(j.value("file", Json()));
                    // Copied beside the data file only when the name stays inside
                    // both folders; the player finds no other file anyway.
                    fs::path beside = dir_ / "beside" / s.fileName;
                    std::error_code ec;
                    // StaysInside comes first: an absolute fileName would replace the whole path
                    // in operator/, and an empty one would leave the folder. A missing file is no
                    // error, since the record still holds the name; a file that exists but that
                    // ReadInside refuses stops the packing.
                    if (StaysInside(s.fileName) && fs::is_regular_file(beside, ec))
                        out.besideFiles.emplace_back(ReadInside(dir_, "beside/" + s.fileName), s.fileName);
                }
                f.sounds.push_back(std::move(s));
            });
        }
        for (size_t i = 0; i < cards.size(); ++i)
            f.cards.push_back(Within("card " + std::to_string(i + 1), [&] { return card(cards[i]); }));
        const Json methods = root.value("methods", Json::array());
        for (size_t i = 0; i < methods.size(); ++i) {
            Within("method " + std::to_string(i + 1), [&] {
                const Json& j = methods[i];
                MethodRecord m;
                m.name = JsonToBytes(j.value("name", Json()));
                m.parameters = JsonToBytes(j.value("parameters", Json()));
                m.returnType = uint8_t(Uint(j, "returnType", 255));
                m.script = script(j.value("script", Json()));
                f.methods.push_back(std::move(m));
            });
        }
        const Json items = root.value("menuItems", Json::array());
        for (size_t i = 0; i < items.size(); ++i) {
            Within("game menu item " + std::to_string(i + 1), [&] {
                const Json& j = items[i];
                MenuItemRecord m;
                m.text = JsonToBytes(j.value("text", Json()));
                m.commandKey = JsonToBytes(j.value("key", Json()));
                m.script = script(j.value("script", Json()));
                f.menuItems.push_back(std::move(m));
            });
        }
        // Bytes kept with the data file as they are. An absent key gives none, which is why unpack
        // writes the key only when there are some.
        f.trailing = JsonToBytes(root.value("trailing", Json()));
        return out;
    }

private:
    fs::path dir_;
};

// -------------------------------------------------------------- unpacking

class Unpacker {
public:
    // The first folder receives the source; the second is only read, for sound files that lie
    // beside the data file.
    Unpacker(fs::path out, fs::path dataFolder) : out_(std::move(out)), data_(std::move(dataFolder)) {}

    // Writes a file of the source; returns its path relative to the source.
    std::string put(const std::string& rel, const std::string& bytes) {
        WriteFile(out_ / rel, bytes);
        return rel;
    }
    Json script(const std::string& rel, const std::string& stored) {
        // An empty script gives null and no file. Otherwise the file is written and its path
        // becomes the JSON value, which Packer::script later reads.
        return stored.empty() ? Json() : Json(put(rel, ScriptToText(stored)));
    }

    template <size_t N>
    Json slots(const std::vector<std::string>& scripts, const std::string& folder, const char* const (&names)[N]) {
        Json o = Json::object();
        // Empty slots get no key. Packing fills them in again from the slot count, so that count
        // must be recorded whenever it differs from the default.
        for (size_t i = 0; i < scripts.size(); ++i)
            if (!scripts[i].empty()) o[SlotName(names, i)] = script(folder + SlotName(names, i) + ".txt", scripts[i]);
        return o;
    }

    Json settings(const std::string& record) {
        Settings s = DecodeSettings(record);
        // null tells unpack that the readable keys would lose something and that the record has to
        // be stored as base64.
        if (EncodeSettings(s) != record) return Json();
        return Json{{"name", BytesToJson(s.thegamename)},     {"about", BytesToJson(s.AboutTXT)},
                    {"startCard", s.begincard},                {"windowSize", s.WindowSize},
                    {"centered", s.Centered},                  {"hideDesktop", s.HideDesk},
                    {"fullscreen", s.Fullscreen},              {"hideTitleBar", s.hidetitlebar},
                    {"newMenu", s.HasNewMenu},                 {"openSaveMenus", s.HasOpenSaveMenus},
                    {"gameMenu", s.HasGameMenu},               {"gameMenuName", BytesToJson(s.GameMenuName)}};
    }

    Json button(const std::string& raw, const std::string& folder, size_t n) {
        ButtonRecord b = ParseButtonRecord(raw, true);
        const bool utf8 = b.flags2 & 0x20;
        // The readable form is used only if nothing gets lost. Encoding must give the same bytes,
        // and bits without a JSON key must be zero: the keys cover 0xFC of flags and 0xE0 of
        // flags2, leaving 0x03 and 0x1F. A MacRoman caption must also survive the way to UTF-8 and
        // back, because packing converts it again.
        const bool exact = EncodeButtonRecord(b) == raw && !(b.flags & 0x03) && !(b.flags2 & 0x1F) &&
                           (utf8 || utf8::ToMacRoman(utf8::FromMacRoman(b.caption)) == b.caption);
        if (!exact) return Json{{"record", Base64Json(raw)}};
        Json j{{"caption", utf8 ? BytesToJson(b.caption) : Json(utf8::FromMacRoman(b.caption))}};
        if (!utf8) j["captionEncoding"] = "macroman";
        j["enabled"] = bool(b.flags & 0x80);
        j["visible"] = bool(b.flags & 0x04);
        if (b.flags & 0x40) j["bold"] = true;
        if (b.flags & 0x20) j["italic"] = true;
        if (b.flags & 0x10) j["underline"] = true;
        if (b.flags & 0x08) j["doMenu"] = true;
        if (b.menuAction) j["menuAction"] = b.menuAction;
        if (b.gotoCard) j["goToCard"] = b.gotoCard;
        if (!b.script.empty()) j["script"] = script(folder + "button-" + std::to_string(n) + ".txt", b.script);
        if (!b.sound.empty()) j["sound"] = BytesToJson(b.sound);
        if (b.flags2 & 0x80) j["soundWaitFinished"] = true;
        if (b.flags2 & 0x40) j["soundLooping"] = true;
        return j;
    }

    Json clickArea(const std::string& raw, const std::string& folder, size_t n) {
        ClickAreaRecord a = ParseClickAreaRecord(raw, true);
        // The keys cover 0xE7 of the flags, so a set bit in 0x18 would vanish on packing; such a
        // record is kept whole.
        if (EncodeClickAreaRecord(a) != raw || (a.flags & 0x18)) return Json{{"record", Base64Json(raw)}};
        Json j{{"left", a.left}, {"top", a.top}, {"width", a.width}, {"height", a.height}};
        j["enabled"] = bool(a.flags & 0x80);
        if (a.flags & 0x04) j["invert"] = true;
        if (a.flags & 0x02) j["doOnDown"] = true;
        if (a.flags & 0x20) j["doMenu"] = true;
        if (a.menuAction) j["menuAction"] = a.menuAction;
        if (a.gotoCard) j["goToCard"] = a.gotoCard;
        if (!a.script.empty()) j["script"] = script(folder + "area-" + std::to_string(n) + ".txt", a.script);
        if (!a.sound.empty()) j["sound"] = BytesToJson(a.sound);
        if (a.flags & 0x40) j["soundWaitFinished"] = true;
        if (a.flags & 0x01) j["soundLooping"] = true;
        return j;
    }

    Json card(const std::string& raw, size_t n) {
        const std::string folder = "cards/" + Numbered(n, 3) + "/";
        CardRecord c = ParseCardRecord(raw);
        // This test comes before the first put, so a card kept as a record leaves no picture or
        // script files behind. Of soundFlags only 0x80 and 0x40 have keys.
        if (EncodeCardRecord(c) != raw || (c.soundFlags & 0x3F)) return Json{{"record", Base64Json(raw)}};
        Json j = Json::object();
        // Text is split into lines only when '\r' is its sole line break and it is valid UTF-8.
        // Cutting at '\r', an ASCII byte, cannot split a character, so each line is valid as well.
        if (c.text.find('\r') != std::string::npos && c.text.find('\n') == std::string::npos && IsValidUtf8(c.text)) {
            Json lines = Json::array();
            size_t start = 0, end;
            while ((end = c.text.find('\r', start)) != std::string::npos) {
                lines.push_back(c.text.substr(start, end - start));
                start = end + 1;
            }
            // The rest after the last '\r' is added even when empty: "a\r" becomes ["a", ""], and
            // joining the two restores the final break.
            lines.push_back(c.text.substr(start));
            j["text"] = lines;
        } else {
            j["text"] = BytesToJson(c.text);
        }
        if (!c.styl.empty()) {
            StyleRuns runs = ParseStyl(c.styl);
            // Runs are written readably only if they encode to the same bytes again; an empty
            // result or a difference keeps the stored bytes.
            j["style"] = !runs.empty() && EncodeStyl(runs) == c.styl ? StyleRunsToJson(runs) : Base64Json(c.styl);
        }
        if (c.picture.empty()) {
            j["picture"] = nullptr;
        } else if (auto png = PictToPng(c.picture)) {
            // The extension matters: Packer::picture converts a ".png" back and takes the ".pict"
            // below as stored bytes.
            j["picture"] = put(folder + "picture.png", *png);
        } else {
            j["picture"] = put(folder + "picture.pict", c.picture);
        }
        j["background"] = ColorToHex(c.bgColor);
        j["framePicture"] = bool(c.flags & 0x08);
        j["frameText"] = bool(c.flags & 0x04);
        j["widePicture"] = bool(c.flags & 0x01);
        if (c.flags & 0x02) j["doPlaySound"] = true;
        if (c.scripts.size() != 16) j["scriptSlots"] = c.scripts.size();
        j["scripts"] = slots(c.scripts, folder, kCardSlots);
        Json buttons = Json::array();
        for (size_t i = 0; i < c.buttons.size(); ++i) buttons.push_back(button(c.buttons[i], folder, i + 1));
        j["buttons"] = buttons;
        Json areas = Json::array();
        for (size_t i = 0; i < c.clickAreas.size(); ++i) areas.push_back(clickArea(c.clickAreas[i], folder, i + 1));
        j["clickAreas"] = areas;
        if (!c.sound.empty()) j["sound"] = BytesToJson(c.sound);
        if (c.soundFlags & 0x80) j["soundWaitFinished"] = true;
        if (c.soundFlags & 0x40) j["soundLooping"] = true;
        return j;
    }

    void unpack(const DataFile& f) {
        Json root = Json::object();
        root["format"] = kFormat;
        // this-> is needed because the new variable already hides the method of the same name in
        // its own initialiser.
        Json settings = this->settings(f.settings);
        if (settings.is_null()) root["settingsRecord"] = Base64Json(f.settings);
        else root["settings"] = settings;
        if (f.globalScripts.size() != 20) root["globalScriptSlots"] = f.globalScripts.size();
        root["globalScripts"] = slots(f.globalScripts, "scripts/global/", kGlobalSlots);

        Json sprites = Json::array();
        for (size_t i = 0; i < f.sprites.size(); ++i) {
            const SpriteRecord& s = f.sprites[i];
            const std::string base = "sprites/" + Numbered(i + 1, 3) + "-" + Safe(s.name);
            Json j{{"name", BytesToJson(s.name)}};
            // Picture and mask become one PNG when SpriteToPng gives a result; otherwise each is
            // kept in its own file with its stored bytes.
            if (auto png = SpriteToPng(s.picture, s.mask)) {
                j["image"] = put(base + ".png", *png);
            } else {
                j["picture"] = s.picture.empty() ? Json() : Json(put(base + ".pict", s.picture));
                if (!s.mask.empty()) j["mask"] = put(base + "-mask.pict", s.mask);
            }
            sprites.push_back(j);
        }
        root["sprites"] = sprites;

        Json sounds = Json::array();
        for (size_t i = 0; i < f.sounds.size(); ++i) {
            const SoundRecord& s = f.sounds[i];
            const std::string base = "sounds/" + Numbered(i + 1, 3) + "-" + Safe(s.name);
            Json j{{"name", BytesToJson(s.name)}};
            if (s.data.empty()) {
                j["file"] = BytesToJson(s.fileName);
                fs::path beside = data_ / s.fileName;
                std::error_code ec;
                // Read below the game's folder by handle, as pack reads: a
                // link out of it (to ~/.ssh/id_rsa) is not copied.
                std::optional<std::string> bytes;
                // bytes stays unset when no such file exists or the name leads outside.
                // is_regular_file follows links, so it is ReadInside that decides about them; a
                // refusal is only a warning here, and the unpacking goes on.
                if (StaysInside(s.fileName) && fs::is_regular_file(beside, ec)) {
                    try {
                        bytes = ReadInside(data_, s.fileName, "the game's folder");
                    } catch (const SourceError& e) {
                        std::cerr << "kestrelite-tool: warning: " << e.what() << "\n";
                    }
                }
                if (bytes) put("beside/" + s.fileName, *bytes);
                else
                    std::cerr << "kestrelite-tool: warning: sound " << i + 1 << " \"" << s.name << "\" names the file \""
                              << s.fileName << "\", which is not beside the game; the source names it without a copy\n";
            } else if (IsQuickTimeSoundData(s.data)) {
                j["data"] = put(base + ".mov", s.data);
            } else if (auto wav = SndToWav(s.data)) {
                j["wav"] = put(base + ".wav", *wav);
            } else {
                j["data"] = put(base + ".snd", s.data);
            }
            sounds.push_back(j);
        }
        root["sounds"] = sounds;

        Json cards = Json::array();
        for (size_t i = 0; i < f.cards.size(); ++i) cards.push_back(card(f.cards[i], i + 1));
        root["cards"] = cards;

        Json methods = Json::array();
        for (size_t i = 0; i < f.methods.size(); ++i) {
            const MethodRecord& m = f.methods[i];
            methods.push_back(Json{{"name", BytesToJson(m.name)},
                                   {"parameters", BytesToJson(m.parameters)},
                                   {"returnType", m.returnType},
                                   {"script", script("methods/" + Numbered(i + 1, 3) + "-" + Safe(m.name) + ".txt",
                                                     m.script)}});
        }
        root["methods"] = methods;

        Json items = Json::array();
        for (size_t i = 0; i < f.menuItems.size(); ++i) {
            const MenuItemRecord& m = f.menuItems[i];
            items.push_back(Json{{"text", BytesToJson(m.text)},
                                 {"key", BytesToJson(m.commandKey)},
                                 {"script", script("menu/" + Numbered(i + 1, 2) + ".txt", m.script)}});
        }
        root["menuItems"] = items;
        if (!f.trailing.empty()) root["trailing"] = Base64Json(f.trailing);
        // Written last, once the files it names exist. In a new folder, an unpacking that stops
        // early therefore leaves nothing that IsGameSource accepts.
        put("game.json", root.dump(2) + "\n");
    }

private:
    fs::path out_, data_;
};

}  // namespace

std::string ReadSourceFile(const std::string& sourceDir, const std::string& rel) {
    if (!StaysInside(rel)) throw SourceError("\"" + rel + "\" is not a path inside the source folder");
    return ReadInside(sourceDir, rel);
}

PackedGame PackSource(const std::string& sourceDir) {
    try {
        // Errors that are already a SourceError, Located ones included, pass unchanged. Others,
        // such as a syntax error in game.json, are turned into one, so callers need to catch a
        // single type for faults in the source.
        return Packer(sourceDir).pack();
    } catch (const SourceError&) {
        throw;
    } catch (const std::exception& e) {
        throw SourceError(e.what());
    }
}

void UnpackToSource(const DataFile& f, const std::string& dataFolder, const std::string& outDir) {
    Unpacker(outDir, dataFolder).unpack(f);
}

bool IsGameSource(const std::string& path) {
    // With an error_code the tests do not throw for a missing or unreadable path; the answer is
    // then false.
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::is_regular_file(fs::path(path) / "game.json", ec);
}

std::string BesideFolder(const std::string& sourceDir) {
    std::error_code ec;
    const fs::path beside = fs::path(sourceDir) / "beside";
    return fs::is_directory(beside, ec) ? beside.string() : sourceDir;
}

}  // namespace kl::source
