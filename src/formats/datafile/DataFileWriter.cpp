/*
 * Builds the stored bytes of the settings, button, click-area and card records and of the whole
 * data file. Each encoder appends its fields to a ByteWriter of its own and returns the result of
 * take(). Work goes from the inside out: encoded buttons and click areas are placed in a
 * CardRecord, and encoded cards in a DataFile. Order and width of the fields must match the
 * parsers, since nothing in the bytes tells one field from another.
 */
#include "formats/datafile/DataFileWriter.h"

#include "formats/datafile/Settings.h"

namespace kl {

namespace {

using Out = ByteWriter;  // range-checked: a value too big for its field is a WriteError

const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

// The number given to block is the size of the length written before the data: with 1, a text can
// have at most 255 bytes.
std::string EncodeSettings(const Settings& g) {
    Out o("the settings");
    o.u16(g.numcards, "the card count");
    o.block(g.thegamename, 1, "the game name");
    o.bytes(Flag(g.HideDesk));
    o.bytes(Flag(g.Centered));
    o.bytes(Flag(g.Fullscreen));
    o.block(g.AboutTXT, 1, "the About text");
    o.u8(g.WindowSize, "the window size");
    o.u16(g.begincard, "the start card");
    o.bytes(Flag(g.HasNewMenu));
    o.bytes(Flag(g.HasOpenSaveMenus));
    o.bytes(Flag(g.HasGameMenu));
    o.block(g.GameMenuName, 1, "the Game menu title");
    o.bytes(Flag(g.hidetitlebar));
    return o.take();
}

// flag must be the value the reader will pass to ParseButtonRecord; otherwise the extra byte
// shifts every field after the caption.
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
    // Here the extra byte comes straight after the flags, while in a button it follows the
    // caption.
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
    // The high nibble passed in is replaced by the real count: flags 0x38 with two buttons give
    // 0x08 | 0x20 = 0x28.
    o.u8((c.flags & 0x0F) | (c.buttons.size() << 4), "the flags");
    o.block(c.text, 2, "the text");
    o.block(c.styl, 2, "the style data");
    // The reader takes count + 1 scripts, so a record cannot say "none". One empty script is
    // written instead, and parsing it back gives one empty script.
    if (c.scripts.empty()) {
        o.u8(0, "the script count");
        o.u24(0, "a script");
    } else {
        // 256 scripts are the most: 257 would need the count 256, which does not fit the byte.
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
    // The reader finds the end of the cards only by this count. A wrong one would make it read
    // methods as cards, or cards as methods.
    if (size_t(DecodeSettings(f.settings).numcards) != f.cards.size())
        throw WriteError("the settings: the card count is not the number of cards");
    if (f.globalScripts.empty() || f.globalScripts.size() > 256)
        throw WriteError("the global scripts: there must be 1 to 256 slots");
    Out o("the data file");
    o.block(f.settings, 2, "the settings record");
    // This is the number of the last slot, which is why an empty list was refused above: 0 - 1
    // would wrap round.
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
        // Empty data is the mark for a separate file. When there is data, fileName is not written.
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
    // These bytes have no length of their own, so they must come last.
    o.bytes(f.trailing);
    return o.take();
}

}  // namespace kl
