/*
 * Decodes the settings record from one byte string whose positions shift with three
 * length-prefixed texts. Each length byte (n, a, m) is read first and added to the offsets of the
 * fields behind it, so the reads depend on this order. Mid gives an empty view past the end, which
 * lets a short record decode without an error.
 */
#include "formats/datafile/Settings.h"

#include "formats/datafile/Conversions.h"
#include "formats/text/Utf8.h"

namespace kl {

namespace {
// Mid(s, start, length) of a byte string, positions from 1.
std::string_view Mid(std::string_view s, size_t start, size_t length) {
    return start - 1 < s.size() ? s.substr(start - 1, length) : std::string_view();
}
int Asc(std::string_view s) { return s.empty() ? 0 : int(static_cast<unsigned char>(s[0])); }
bool Flag(std::string_view s, size_t pos) { return Mid(s, pos, 1) == "1"; }
}  // namespace

Settings DecodeSettings(std::string_view s) {
    Settings g;
    g.numcards = Conversions::StringToShort(Mid(s, 1, 2));
    // With n = 5 the name fills positions 4 to 8 and the three flags sit at 9, 10 and 11.
    const size_t n = size_t(Asc(Mid(s, 3, 1)));
    g.thegamename = GameMethods::DealWithString(std::string(Mid(s, 4, n)));
    g.HideDesk = Flag(s, 4 + n);
    g.Centered = Flag(s, 5 + n);
    g.Fullscreen = Flag(s, 6 + n);
    const size_t a = size_t(Asc(Mid(s, 7 + n, 1)));
    g.AboutTXT = GameMethods::DealWithString(std::string(Mid(s, 8 + n, a)));
    // The size test tells a missing byte, which gives 1, from a stored zero, which stays 0.
    g.WindowSize = 8 + n + a <= s.size() ? Asc(Mid(s, 8 + n + a, 1)) : 1;
    g.begincard = Conversions::StringToShort(Mid(s, 9 + n + a, 2));
    if (g.begincard < 1 || g.begincard > g.numcards) g.begincard = 1;
    g.HasNewMenu = Flag(s, 11 + n + a);
    g.HasOpenSaveMenus = Flag(s, 12 + n + a);
    g.HasGameMenu = Flag(s, 13 + n + a);
    const size_t m = size_t(Asc(Mid(s, 14 + n + a, 1)));
    g.GameMenuName = GameMethods::DealWithString(std::string(Mid(s, 15 + n + a, m)));
    g.hidetitlebar = Flag(s, 15 + n + a + m);
    return g;
}


}  // namespace kl
