/*
 * Writes a plain-text summary of a game's data file to a stream: the settings and counts first,
 * then refused sprite pictures, then a line for each sound and each card. The DataFile arrives
 * already split into records, but cards are still raw and are parsed one at a time while printing,
 * so a damaged card costs only its own line. Pictures and sound resources are decoded just to
 * learn their size or why they are refused. Names and texts from the game pass through Shown
 * before they are printed.
 */
#include "tools/Info.h"

#include <filesystem>

#include "formats/io/ByteReader.h"
#include "formats/datafile/RecordFormat.h"
#include "formats/datafile/Settings.h"
#include "formats/pict/Pict.h"
#include "formats/snd/SoundResource.h"
#include "formats/text/Utf8.h"
#include "formats/text/Visible.h"

namespace kl::tool {

namespace {
const char* YesNo(bool b) { return b ? "yes" : "no"; }

// A text of the game as UTF-8 for a terminal: a text that is not UTF-8 is the
// Mac OS Roman of the games of old, converted; control characters are shown
// as escapes, so a name cannot clear the screen or write the clipboard.
std::string Shown(std::string_view bytes) {
    std::string text(bytes);
    // A byte that is not valid UTF-8 decodes to a value from 0xDC00 to 0xDCFF with a length of 1.
    // One such byte is enough to treat the whole text as Mac OS Roman: in "Caf" followed by 0x8E,
    // the last byte becomes é.
    for (size_t i = 0; i < text.size(); i += utf8::CharLen(text, i))
        if (utf8::Decode(text, i) >= 0xDC00 && utf8::Decode(text, i) <= 0xDCFF && utf8::CharLen(text, i) == 1) {
            // The conversion starts again from the untouched bytes, and the loop has to stop
            // because i counts in the old text.
            text = utf8::FromMacRoman(bytes);
            break;
        }
    return utf8::Visible(text);
}

std::string FirstLine(const std::string& text) {
    std::string s = Shown(text.substr(0, text.find('\r')));
    // Lengths are in characters, not bytes, and are taken after escaping. A text of 50 is shown
    // whole; one of 51 becomes 47 characters and three dots, again 50, with no character cut in
    // two.
    if (utf8::Length(s) <= 50) return s;
    return s.substr(0, utf8::Offset(s, 47)) + "...";
}

std::string PictureSize(const std::string& pict) {
    if (pict.empty()) return "none";
    auto p = DecodePict(pict);
    if (!p) return std::to_string(pict.size()) + " bytes (refused)";
    return std::to_string(p->width()) + "x" + std::to_string(p->height());
}
}  // namespace

void PrintInfo(const DataFile& f, std::ostream& out, const std::string& folder) {
    const Settings s = DecodeSettings(f.settings);
    out << "Game: " << Shown(s.thegamename) << "\n"
        << "Cards: " << s.numcards << ", start card " << s.begincard << "\n"
        << "Window size: " << s.WindowSize << ", centred " << YesNo(s.Centered) << ", title bar hidden "
        << YesNo(s.hidetitlebar) << ", desktop hidden " << YesNo(s.HideDesk) << "\n"
        << "Menus: New " << YesNo(s.HasNewMenu) << ", Open/Save " << YesNo(s.HasOpenSaveMenus) << ", Game menu "
        << (s.HasGameMenu ? "\"" + Shown(s.GameMenuName) + "\"" : std::string("no")) << "\n";
    size_t globals = 0;
    for (const auto& g : f.globalScripts) globals += !g.empty();
    out << "Global script slots: " << f.globalScripts.size() << " (" << globals << " with a script)\n"
        << "Sprites: " << f.sprites.size() << "\n"
        << "Sounds: " << f.sounds.size() << "\n"
        << "Methods: " << f.methods.size() << "\n"
        << "Game menu items: " << f.menuItems.size() << "\n";
    // Only the sprite pictures the player would refuse get a line.
    for (size_t i = 0; i < f.sprites.size(); ++i) {
        const SpriteRecord& r = f.sprites[i];
        for (const auto& [what, data] : {std::pair{"picture", &r.picture}, std::pair{"mask", &r.mask}}) {
            if (data->empty()) continue;
            if (auto p = DecodePict(*data); !p)
                out << "  sprite " << i + 1 << " \"" << Shown(r.name) << "\" " << what << ": refused: " << p.error().text
                    << "\n";
        }
    }
    for (size_t i = 0; i < f.sounds.size(); ++i) {
        const SoundRecord& r = f.sounds[i];
        out << "  sound " << i + 1 << " \"" << Shown(r.name) << "\": "
            << (r.data.empty() ? "file " + Shown(r.fileName)
                               : (IsQuickTimeSoundData(r.data) ? "QuickTime, " : "sound resource, ") +
                                     std::to_string(r.data.size()) + " bytes");
        // QuickTime data is not decoded here, so it is never shown as refused.
        if (!r.data.empty() && !IsQuickTimeSoundData(r.data))
            if (auto pcm = DecodeSndResource(r.data); !pcm) out << ", refused: " << pcm.error().text;
        std::error_code ec;
        // The disk is asked only for a sound without data of its own and when a folder is given.
        // An empty file name counts as missing, and with ec a failed lookup does so too instead of
        // throwing.
        if (r.data.empty() && !folder.empty() &&
            (r.fileName.empty() || !std::filesystem::is_regular_file(std::filesystem::path(folder) / r.fileName, ec)))
            out << ", missing beside the game";
        out << "\n";
    }
    for (size_t i = 0; i < f.cards.size(); ++i) {
        out << "  card " << i + 1 << ": ";
        try {
            // Parsing throws before the rest of the line is written, so a damaged card reads "card
            // 3: damaged (...)" and the loop goes on to the next.
            CardRecord c = ParseCardRecord(f.cards[i]);
            size_t scripts = 0;
            for (const auto& sc : c.scripts) scripts += !sc.empty();
            out << c.numButtons() << " buttons, " << c.clickAreas.size() << " click areas, " << scripts
                << " scripts, picture " << PictureSize(c.picture) << (c.flags & 1 ? " (wide)" : "") << ", text \""
                << FirstLine(c.text) << "\"\n";
            // PictureSize has only said that the picture is refused; the reason follows on a line
            // of its own.
            if (!c.picture.empty())
                if (auto p = DecodePict(c.picture); !p)
                    out << "  card " << i + 1 << " picture: refused: " << p.error().text << "\n";
        } catch (const DataError& e) {
            out << "damaged (" << e.problem << ")\n";
        }
    }
    if (!f.trailing.empty()) out << "Bytes after the last record: " << f.trailing.size() << "\n";
}

}  // namespace kl::tool
