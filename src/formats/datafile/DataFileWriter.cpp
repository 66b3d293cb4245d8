#include "formats/datafile/DataFileWriter.h"

#include "formats/datafile/Settings.h"

namespace kl {

namespace {

class Out {
public:
    explicit Out(std::string where) : where_(std::move(where)) {}
    void number(uint64_t v, int bytes, const char* item) {
        if (bytes < 8 && v >> (8 * bytes)) fail(item, uint64_t(1) << (8 * bytes));
        for (int i = bytes - 1; i >= 0; --i) s_ += char((v >> (8 * i)) & 0xFF);
    }
    void u8(uint64_t v, const char* item) { number(v, 1, item); }
    void u16(uint64_t v, const char* item) { number(v, 2, item); }
    void u24(uint64_t v, const char* item) { number(v, 3, item); }
    void u32(uint64_t v, const char* item) { number(v, 4, item); }
    void raw(const std::string& b) { s_ += b; }
    // A length of the given width, then the bytes.
    void block(const std::string& b, int lengthBytes, const char* item) {
        number(b.size(), lengthBytes, item);
        s_ += b;
    }
    std::string take() { return std::move(s_); }

private:
    [[noreturn]] void fail(const char* item, uint64_t limit) const {
        throw WriteError(where_ + ": " + item + " does not fit (the limit is " + std::to_string(limit - 1) + ")");
    }
    std::string where_;
    std::string s_;
};

const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

std::string EncodeSettings(const Settings& g) {
    Out o("the settings");
    o.u16(uint64_t(g.numcards), "the card count");
    o.block(g.thegamename, 1, "the game name");
    o.raw(Flag(g.HideDesk));
    o.raw(Flag(g.Centered));
    o.raw(Flag(g.Fullscreen));
    o.block(g.AboutTXT, 1, "the About text");
    o.u8(uint64_t(g.WindowSize), "the window size");
    o.u16(uint64_t(g.begincard), "the start card");
    o.raw(Flag(g.HasNewMenu));
    o.raw(Flag(g.HasOpenSaveMenus));
    o.raw(Flag(g.HasGameMenu));
    o.block(g.GameMenuName, 1, "the Game menu title");
    o.raw(Flag(g.hidetitlebar));
    return o.take();
}

std::string EncodeButtonRecord(const ButtonRecord& b, bool flag) {
    Out o("a button");
    o.u8(b.flags, "the flags");
    o.block(b.caption, 1, "the caption");
    if (!flag) o.u8(b.extra, "the extra byte");
    o.block(b.script, 3, "the script");
    o.u16(b.gotoCard, "the target card");
    o.u8(b.menuAction, "the menu action");
    o.u8(b.flags2, "the second flags");
    o.block(b.sound, 1, "the sound name");
    return o.take();
}

std::string EncodeClickAreaRecord(const ClickAreaRecord& a, bool flag) {
    Out o("a click area");
    o.u8(a.flags, "the flags");
    if (!flag) o.u8(a.extra, "the extra byte");
    o.block(a.script, 3, "the script");
    o.block(a.sound, 1, "the sound name");
    o.u16(a.top, "the top");
    o.u16(a.left, "the left");
    o.u16(a.width, "the width");
    o.u16(a.height, "the height");
    o.u16(a.gotoCard, "the target card");
    o.u8(a.menuAction, "the menu action");
    return o.take();
}

std::string EncodeCardRecord(const CardRecord& c) {
    Out o("a card");
    if (c.buttons.size() > 15) throw WriteError("a card: more than 15 buttons");
    o.u8((c.flags & 0x0F) | (c.buttons.size() << 4), "the flags");
    o.block(c.text, 2, "the text");
    o.block(c.styl, 2, "the style data");
    if (c.scripts.empty()) {
        o.u8(0, "the script count");
        o.u24(0, "a script");
    } else {
        o.u8(c.scripts.size() - 1, "the script count");
        for (const std::string& s : c.scripts) o.block(s, 3, "a script");
    }
    o.block(c.picture, 3, "the picture");
    o.u8(c.bgColor.r, "the colour");
    o.u8(c.bgColor.g, "the colour");
    o.u8(c.bgColor.b, "the colour");
    for (const std::string& b : c.buttons) o.block(b, 3, "a button");
    o.u8(c.clickAreas.size(), "the click area count");
    for (const std::string& a : c.clickAreas) o.block(a, 3, "a click area");
    o.u8(c.soundFlags, "the sound flags");
    o.block(c.sound, 1, "the sound name");
    return o.take();
}

std::string EncodeDataFile(const DataFile& f) {
    if (size_t(DecodeSettings(f.settings).numcards) != f.cards.size())
        throw WriteError("the settings: the card count is not the number of cards");
    if (f.globalScripts.empty() || f.globalScripts.size() > 256)
        throw WriteError("the global scripts: there must be 1 to 256 slots");
    Out o("the data file");
    o.block(f.settings, 2, "the settings record");
    o.u8(f.globalScripts.size() - 1, "the global script count");
    for (const std::string& s : f.globalScripts) o.block(s, 4, "a global script");
    o.u16(f.sprites.size(), "the sprite count");
    for (const SpriteRecord& s : f.sprites) {
        o.block(s.name, 1, "a sprite name");
        o.block(s.picture, 4, "a sprite picture");
        o.block(s.mask, 4, "a sprite mask");
    }
    o.u16(f.sounds.size(), "the sound count");
    for (const SoundRecord& s : f.sounds) {
        o.block(s.name, 1, "a sound name");
        if (s.data.empty()) {
            o.u32(0, "a sound's data");
            o.block(s.fileName, 1, "a sound's file name");
        } else {
            o.block(s.data, 4, "a sound's data");
        }
    }
    for (const std::string& c : f.cards) o.block(c, 4, "a card record");
    o.u16(f.methods.size(), "the method count");
    for (const MethodRecord& m : f.methods) {
        o.block(m.name, 1, "a method name");
        o.block(m.parameters, 1, "a method's parameters");
        o.u8(m.returnType, "a method's return type");
        o.block(m.script, 4, "a method's script");
    }
    o.u8(f.menuItems.size(), "the game menu item count");
    for (const MenuItemRecord& m : f.menuItems) {
        o.block(m.text, 1, "a menu item text");
        o.block(m.commandKey, 1, "a menu item command key");
        o.block(m.script, 4, "a menu item script");
    }
    o.raw(f.trailing);
    return o.take();
}

}  // namespace kl
