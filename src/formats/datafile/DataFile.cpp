/*
 * Splits the bytes of a data file into records, and finds that file on disk. ParseDataFileView
 * makes a single forward pass with one ByteReader, so its blocks must stay in the order in which
 * the items are stored; ParseDataFile runs it and copies the views into strings of its own. The
 * settings are read first and needed again later, since they carry the number of cards. setWhere
 * names the item being read, for the error raised when the bytes run out.
 */
#include "formats/datafile/DataFile.h"

#include "base/Paths.h"
#include "formats/io/ByteReader.h"
#include "formats/datafile/Settings.h"
#include "platform/FileSystem.h"

namespace kl {

namespace {
std::string Numbered(const char* kind, size_t i) { return std::string(kind) + " " + std::to_string(i); }
}  // namespace

DataFileView ParseDataFileView(std::string_view bytes) {
    ByteReader r(bytes, "the file", ByteReader::OnShort::Throw);
    r.setWhere("the settings record");
    DataFileView f;
    f.settings = r.bytes(r.u16("the length"), "the record");

    r.setWhere("the global scripts");
    const uint32_t g = r.u8("the count");
    // g is the number of the last slot, not a count, hence the <=: 0 reads one script and 255
    // reads 256.
    for (uint32_t i = 0; i <= g; ++i) {
        r.setWhere(Numbered("global script", i));
        f.globalScripts.emplace_back(r.longBlock("the script"));
    }

    // Every record takes at least one byte of the file, so a count larger than
    // the file can hold ends at the file's end: nothing is reserved up front.
    r.setWhere("the sprites");
    const uint32_t sprites = r.u16("the count");
    for (uint32_t i = 1; i <= sprites; ++i) {
        r.setWhere(Numbered("sprite", i));
        BasicSpriteRecord<std::string_view> s;
        s.name = r.pstring("the name");
        s.picture = r.longBlock("the picture");
        s.mask = r.longBlock("the mask");
        f.sprites.push_back(std::move(s));
    }

    r.setWhere("the sounds");
    const uint32_t sounds = r.u16("the count");
    for (uint32_t i = 1; i <= sounds; ++i) {
        r.setWhere(Numbered("sound", i));
        BasicSoundRecord<std::string_view> s;
        s.name = r.pstring("the name");
        const uint32_t length = r.u32("the data length");
        // A length of 0 means that a file name follows in place of the data. Otherwise no file
        // name is stored, and reading one would take bytes of the next item.
        if (length == 0) s.fileName = r.pstring("the file name");
        else s.data = r.bytes(length, "the data");
        f.sounds.push_back(std::move(s));
    }

    // The cards have no count of their own in front of them; it comes from the settings record
    // read above. Zero or less reads none.
    const int numcards = DecodeSettings(f.settings).numcards;
    for (int i = 1; i <= numcards; ++i) {
        r.setWhere(Numbered("card", size_t(i)));
        f.cards.emplace_back(r.longBlock("the record"));
    }

    r.setWhere("the methods");
    const uint32_t methods = r.u16("the count");
    for (uint32_t i = 1; i <= methods; ++i) {
        r.setWhere(Numbered("method", i));
        BasicMethodRecord<std::string_view> m;
        m.name = r.pstring("the name");
        m.parameters = r.pstring("the parameters");
        m.returnType = uint8_t(r.u8("the return type"));
        m.script = r.longBlock("the script");
        f.methods.push_back(std::move(m));
    }

    r.setWhere("the game menu items");
    const uint32_t items = r.u8("the count");
    for (uint32_t i = 1; i <= items; ++i) {
        r.setWhere(Numbered("game menu item", i));
        BasicMenuItemRecord<std::string_view> m;
        m.text = r.pstring("the text");
        m.commandKey = r.pstring("the command key");
        m.script = r.longBlock("the script");
        f.menuItems.push_back(std::move(m));
    }
    f.trailing = r.rest();
    return f;
}

DataFile ParseDataFile(std::string_view bytes) {
    const DataFileView v = ParseDataFileView(bytes);
    auto own = [](std::string_view b) { return std::string(b); };
    DataFile f;
    f.settings = own(v.settings);
    for (auto s : v.globalScripts) f.globalScripts.push_back(own(s));
    // The braces fill the fields by position, so the order here and below has to follow the record
    // structs; two swapped strings would still compile.
    for (const auto& s : v.sprites) f.sprites.push_back({own(s.name), own(s.picture), own(s.mask)});
    for (const auto& s : v.sounds) f.sounds.push_back({own(s.name), own(s.data), own(s.fileName)});
    for (auto c : v.cards) f.cards.push_back(own(c));
    for (const auto& m : v.methods) f.methods.push_back({own(m.name), own(m.parameters), m.returnType, own(m.script)});
    for (const auto& m : v.menuItems) f.menuItems.push_back({own(m.text), own(m.commandKey), own(m.script)});
    f.trailing = own(v.trailing);
    return f;
}

std::string FindDataFile(const FileSystem& fs, const std::string& gameArg) {
    std::string base = gameArg;
    if (base.empty()) base = ChildPath(ParentFolder(ParentFolder(fs.executablePath())), "Resources");
    if (fs.isDirectory(base)) {
        // A folder holding the file, or an application bundle.
        for (const char* sub : {"kestrelite.dat", "Contents/Resources/kestrelite.dat"}) {
            // A file directly in the folder wins over one in Contents/Resources, and a folder of
            // that name is passed over.
            std::string p = ChildPath(base, sub);
            if (fs.exists(p) && !fs.isDirectory(p)) return p;
        }
        return {};
    }
    return fs.exists(base) ? base : std::string();
}

bool IsQuickTimeSoundData(std::string_view data) {
    // The length is given because the literal holds NUL bytes, at which a plain C string would
    // end. The literal is in two parts so that the "f" is not read as another hex digit of \x20.
    static constexpr std::string_view kOpening("\x00\x00\x00\x20" "ftypqt", 10);
    return data.substr(0, kOpening.size()) == kOpening;
}

}  // namespace kl
