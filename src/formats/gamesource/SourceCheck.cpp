/*
 * Reads game.json and collects notes on what looks mistaken, without stopping at the first. Run
 * first gathers the facts that later checks compare against: the number of cards, the sound names
 * and the window size. Only then does it walk the cards with their buttons and click areas, so
 * that order has to stay. Values of an unexpected type are mostly passed over without a note. The
 * notes go straight into the caller's vector, in the order they are found.
 */
#include "formats/gamesource/SourceCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/NearestName.h"
#include "formats/gamesource/GameSource.h"
#include "formats/gamesource/JsonValues.h"

namespace kl::source {

namespace {

using Keys = std::vector<std::string_view>;

// These lists are the whole vocabulary of the check: a key left out of its list is reported as
// unknown, so a new key of the format must be added here too.
const Keys kRootKeys = {"format", "settings", "settingsRecord", "globalScripts", "globalScriptSlots", "cards",
                        "sprites", "sounds", "methods", "menuItems", "trailing"};
const Keys kSettingsKeys = {"name", "about", "startCard", "windowSize", "centered", "hideDesktop",
                            "fullscreen", "hideTitleBar", "newMenu", "openSaveMenus", "gameMenu", "gameMenuName"};
const Keys kCardKeys = {"record", "framePicture", "frameText", "doPlaySound", "widePicture", "text", "style",
                        "scripts", "scriptSlots", "picture", "background", "buttons", "clickAreas",
                        "soundWaitFinished", "soundLooping", "sound"};
const Keys kButtonKeys = {"record", "caption", "captionEncoding", "enabled", "bold", "italic", "underline", "doMenu",
                          "visible", "script", "goToCard", "menuAction", "soundWaitFinished", "soundLooping", "sound"};
const Keys kClickAreaKeys = {"record", "enabled", "soundWaitFinished", "doMenu", "invert", "doOnDown", "soundLooping",
                             "script", "sound", "left", "top", "width", "height", "goToCard", "menuAction"};
const Keys kSpriteKeys = {"name", "image", "picture", "mask"};
const Keys kSoundKeys = {"name", "wav", "data", "file"};
const Keys kMethodKeys = {"name", "parameters", "returnType", "script"};
const Keys kMenuItemKeys = {"text", "key", "script"};

// Folds only the ASCII letters A to Z, so "Door" matches "dOOR", while the bytes of accented
// letters must be identical.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct Size {
    int width = 0, height = 0;
};

// The bytes go through uint8_t because char may be signed, and a byte such as 0x80 would otherwise
// spread ones over the higher bits. The caller makes sure that four bytes are there.
uint32_t Big32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}
// Signed, since frame coordinates may be negative: FF FE reads as -2.
int Big16(const std::string& b, size_t at) { return int16_t(uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]))); }

// The size a picture file declares: a PNG's header, or the frame of PICT data.
bool DeclaredSize(const std::string& bytes, Size& size) {
    // 24 bytes reach to the end of the height: the signature (8), the chunk length and type (4 +
    // 4), then width and height (4 + 4).
    if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0) {
        // Clamped before the conversion to int, so that a huge declared size stays large instead
        // of turning negative and seeming to fit.
        size = {int(std::min<uint32_t>(Big32(bytes, 16), INT32_MAX)), int(std::min<uint32_t>(Big32(bytes, 20), INT32_MAX))};
        return true;
    }
    if (bytes.size() >= 10) {
        // The frame follows a 16-bit size as top, left, bottom, right. A frame of 0, 0, 291, 267
        // gives a width of 267 and a height of 291. An empty or reversed frame counts as no size.
        size = {Big16(bytes, 8) - Big16(bytes, 4), Big16(bytes, 6) - Big16(bytes, 2)};
        return size.width > 0 && size.height > 0;
    }
    return false;
}

class SourceChecker {
public:
    SourceChecker(std::string dir, std::vector<SourceNote>& out) : dir_(std::move(dir)), out_(out) {}

    void Run(const Json& root) {
        if (!root.is_object()) {
            Note("", "game.json is not a JSON object");
            return;
        }
        KnownKeys(root, kRootKeys, "");
        const Json cards = root.value("cards", Json::array());
        // CardNumber compares against this count, so it is set before any card number is looked
        // at. When "cards" is missing or not an array, it is 0 and no positive number passes.
        cards_ = cards.is_array() ? cards.size() : 0;
        const Json sounds = root.value("sounds", Json::array());
        if (sounds.is_array())
            for (size_t i = 0; i < sounds.size(); ++i) {
                const std::string at = "sounds[" + std::to_string(i) + "]";
                KnownKeys(sounds[i], kSoundKeys, at);
                if (sounds[i].is_object() && sounds[i].contains("name") && sounds[i]["name"].is_string())
                    soundNames_.push_back(sounds[i]["name"].get<std::string>());
            }
        Json settings = root.value("settings", Json::object());
        KnownKeys(settings, kSettingsKeys, "settings");
        if (settings.is_object()) {
            // The start card has to exist, so 0 is reported here, unlike in goToCard.
            CardNumber(settings, "startCard", "settings", false);
            if (settings.contains("windowSize") && settings["windowSize"].is_number_integer())
                windowSize_ = settings["windowSize"].get<int64_t>();
        }
        Each(root, "sprites", kSpriteKeys);
        Each(root, "methods", kMethodKeys);
        Each(root, "menuItems", kMenuItemKeys);
        if (cards.is_array())
            for (size_t i = 0; i < cards.size(); ++i) Card(cards[i], "cards[" + std::to_string(i) + "]");
    }

private:
    std::string dir_;
    // Refers to the caller's vector, which must outlive the checker.
    std::vector<SourceNote>& out_;
    size_t cards_ = 0;
    std::vector<std::string> soundNames_;
    // Stays 1 when the settings give no integer; Picture adds no offset for that value.
    int64_t windowSize_ = 1;

    void Note(std::string path, std::string message) { out_.push_back({std::move(path), std::move(message)}); }

    // Joins "cards[1]" and "picture" to "cards[1].picture"; at the root the key stands alone.
    static std::string Join(const std::string& at, std::string_view key) {
        return at.empty() ? std::string(key) : at + "." + std::string(key);
    }

    // Looks at one level only, so callers pass nested objects in themselves.
    void KnownKeys(const Json& j, const Keys& known, const std::string& at) {
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (std::string_view k : known) found = found || k == it.key();
            if (!found)
                Note(Join(at, it.key()), "unknown key \"" + it.key() + "\"" + DidYouMean(it.key(), known, true) +
                                             " (pack passes over it in silence)");
        }
    }

    void Each(const Json& root, const char* key, const Keys& known) {
        const Json list = root.value(key, Json::array());
        if (!list.is_array()) return;
        for (size_t i = 0; i < list.size(); ++i) KnownKeys(list[i], known, std::string(key) + "[" + std::to_string(i) + "]");
    }

    // A card number of the game, or 0 for none when zeroIsNone.
    void CardNumber(const Json& j, const char* key, const std::string& at, bool zeroIsNone) {
        if (!j.contains(key) || !j[key].is_number_integer()) return;
        const int64_t n = j[key].get<int64_t>();
        // The test for n >= 1 comes before the cast, since a negative number would become a huge
        // unsigned one. With 3 cards, 1 to 3 pass, 4 and -1 are reported, and 0 passes only with
        // zeroIsNone.
        if ((zeroIsNone && n == 0) || (n >= 1 && uint64_t(n) <= cards_)) return;
        Note(Join(at, key), "card " + std::to_string(n) + " does not exist: the game has " + std::to_string(cards_) +
                                (cards_ == 1 ? " card" : " cards"));
    }

    void Sound(const Json& j, const std::string& at) {
        if (!j.contains("sound") || !j["sound"].is_string()) return;
        const std::string name = j["sound"].get<std::string>();
        if (name.empty()) return;
        // Letter case is ignored, so a name that differs only in case draws no note.
        for (const auto& s : soundNames_)
            if (SameNoCase(s, name)) return;
        Note(Join(at, "sound"), "no sound of the game is named \"" + name + "\"" +
                                    DidYouMean(name, {soundNames_.begin(), soundNames_.end()}));
    }

    void Picture(const Json& card, const std::string& at) {
        if (!card.contains("picture") || !card["picture"].is_string()) return;
        Size size;
        try {
            // The name is read relative to the source folder. A file whose size cannot be told is
            // passed over, as there is nothing to compare.
            if (!DeclaredSize(ReadSourceFile(dir_, card["picture"].get<std::string>()), size)) return;
        } catch (const std::exception&) {
            return;  // pack says why it cannot read it
        }
        // The picture area at the game's window size (the player crops a larger picture).
        int wo = 0, ho = 0;
        // Offsets to the base area of 267 x 291; other values keep it unchanged.
        if (windowSize_ == 0) wo = -21, ho = -66;
        if (windowSize_ == 2) wo = 44, ho = 24;
        if (windowSize_ == 3) wo = 125, ho = 70;
        const bool wide = card.value("widePicture", false);
        // A wide picture takes the width offset twice. At window size 2 the area is 267 + 44 = 311
        // wide, or 540 + 88 = 628 when wide, and 291 + 24 = 315 high.
        const int width = wide ? 540 + 2 * wo : 267 + wo, height = 291 + ho;
        if (size.width > width || size.height > height)
            Note(Join(at, "picture"), "the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                                          ", larger than the " + (wide ? "wide " : "") + "picture area of " +
                                          std::to_string(width) + " x " + std::to_string(height) +
                                          " (the player shows only its top-left part)");
    }

    void Card(const Json& card, const std::string& at) {
        KnownKeys(card, kCardKeys, at);
        // A card with a "record" has its key names checked but nothing beyond them, its buttons
        // and click areas included.
        if (!card.is_object() || card.contains("record")) return;
        Sound(card, at);
        Picture(card, at);
        struct Part {
            const char* key;
            const Keys& known;
        };
        // Buttons and click areas differ only in their key lists, so one loop serves both.
        for (const Part& part : {Part{"buttons", kButtonKeys}, Part{"clickAreas", kClickAreaKeys}}) {
            const Json list = card.value(part.key, Json::array());
            if (!list.is_array()) continue;
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string here = at + "." + part.key + "[" + std::to_string(i) + "]";
                KnownKeys(list[i], part.known, here);
                // The same rule as for cards: with a "record", only the key names are checked.
                if (!list[i].is_object() || list[i].contains("record")) continue;
                CardNumber(list[i], "goToCard", here, true);
                Sound(list[i], here);
            }
        }
    }
};

}  // namespace

std::vector<SourceNote> CheckSource(const std::string& sourceDir) {
    std::vector<SourceNote> out;
    Json root;
    try {
        // A failed read and a parse error both end in the handler below, as a single note with an
        // empty path.
        root = Json::parse(ReadSourceFile(sourceDir, "game.json"));
    } catch (const std::exception& e) {
        out.push_back({"", std::string("game.json cannot be read: ") + e.what()});
        return out;
    }
    SourceChecker(sourceDir, out).Run(root);
    return out;
}

}  // namespace kl::source
