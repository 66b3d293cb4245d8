// The font families of the classic Mac OS and the free fonts from Debian
// that stand in for them (metric-compatible where one exists: Nimbus Sans
// for Helvetica, Nimbus Roman for Times, Nimbus Mono PS for Courier; the
// closest in look for the screen fonts Chicago, Geneva, New York, Monaco).
// The files are pinned by name, so that a picture draws the same pixels on
// every machine that has the packages; fontconfig says where they are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kl::fonts {

struct MacFamily {
    int number;          // the family number of the Font Manager
    const char* name;    // as the FontName opcode and the Font menu spell it
    const char* family;  // the family of the stand-in, as fontconfig knows it
    // The stand-in's files: plain, bold, italic, bold italic. nullptr: that
    // face is made from the plain one (bold italic from the bold one).
    const char* files[4];
    bool symbolic;  // a symbol font: its bytes are the font's own codes, not Mac Roman
};

// Every family of the table, in family number order.
std::span<const MacFamily> MacFamilies();
// The family of a number; one that is not in the table draws in the
// application font (Geneva), as the Font Manager did.
const MacFamily& FamilyByNumber(int number);
// The family of a name (the table's or a well-known other name of it, case
// ignored); nullptr when the table has none.
const MacFamily* FamilyByName(std::string_view name);

// The file that draws a face of a family, and what must be made of it.
struct FontChoice {
    std::string path;
    bool makeBold = false;    // smear each stroke: the file has no bold
    bool makeItalic = false;  // slant: the file has no italic
    bool symbolic = false;
    bool pinned = true;       // false: the pinned file is missing, fontconfig chose another
};

// The path of the file of that name in a family, as fontconfig lists it;
// empty when it is not installed.
std::string FindFontFile(const char* family, const char* file);
// The file for the face; nothing when neither the pinned file nor any other
// font can be found (or fontconfig is missing).
std::optional<FontChoice> ChooseFont(const MacFamily& f, bool bold, bool italic);
// A family outside the table by its name, when fontconfig has a font of
// exactly that family.
std::optional<FontChoice> ChooseFontByName(std::string_view name, bool bold, bool italic);

}  // namespace kl::fonts
