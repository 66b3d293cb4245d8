#include "backends/qt/FontMap.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPen>

namespace kl {

namespace {

// The one table of Mac fonts: the classic family number, its name, and the
// installed families that stand in for it, best first (the fonts of a Debian
// desktop: DejaVu and the URW clones of the PostScript fonts). A number not
// in the table, and a name that is neither here nor installed, gets the
// Geneva stand-in.
struct MacFontEntry {
    int number;
    const char* name;
    const char* families;  // ";"-separated; empty: the default UI font
};
constexpr MacFontEntry kMacFonts[] = {
    {0, "System", ""},                  // Chicago / the system font
    {1, "Application", "DejaVu Sans;Liberation Sans;Nimbus Sans"},  // the application font is Geneva
    {2, "New York", "DejaVu Serif;Liberation Serif;Nimbus Roman"},
    {3, "Geneva", "DejaVu Sans;Liberation Sans;Nimbus Sans"},
    {4, "Monaco", "DejaVu Sans Mono;Liberation Mono;Nimbus Mono PS"},
    {5, "Venice", "Z003;DejaVu Serif"},
    {6, "London", "C059;DejaVu Serif"},
    {7, "Athens", "URW Gothic;DejaVu Sans"},
    {8, "San Francisco", "URW Gothic;DejaVu Sans"},
    {9, "Toronto", "DejaVu Sans;Nimbus Sans"},
    {11, "Cairo", "D050000L;DejaVu Sans"},
    {12, "Los Angeles", "Z003;DejaVu Sans"},
    {13, "Zapf Dingbats", "D050000L;DejaVu Sans"},
    {14, "Bookman", "URW Bookman;DejaVu Serif"},
    {15, "Helvetica Narrow", "Nimbus Sans Narrow;DejaVu Sans Condensed;Nimbus Sans"},
    {16, "Palatino", "P052;DejaVu Serif"},
    {18, "Zapf Chancery", "Z003;DejaVu Serif"},
    {20, "Times", "Nimbus Roman;Liberation Serif;DejaVu Serif"},
    {21, "Helvetica", "Nimbus Sans;Liberation Sans;DejaVu Sans"},
    {22, "Courier", "Nimbus Mono PS;Liberation Mono;DejaVu Sans Mono"},
    {23, "Symbol", "Standard Symbols PS;DejaVu Sans"},
    {24, "Mobile", "DejaVu Sans;Nimbus Sans"},
    {33, "Avant Garde", "URW Gothic;DejaVu Sans"},
    {34, "New Century Schlbk", "C059;DejaVu Serif"},
};
constexpr int kGeneva = 3;

const MacFontEntry& EntryFor(int number) {
    for (const auto& e : kMacFonts)
        if (e.number == number) return e;
    for (const auto& e : kMacFonts)
        if (e.number == kGeneva) return e;
    return kMacFonts[0];
}

QFont FontOf(const MacFontEntry& e, int points) {
    QFont f = QApplication::font();  // the default UI font stands in for the system font
    for (const QString& name : QString(e.families).split(';', Qt::SkipEmptyParts))
        if (QFontDatabase::hasFamily(name)) {
            f.setFamilies({name});
            break;
        }
    if (points > 0) f.setPixelSize(points);
    return f;
}

}  // namespace

QFont MacFont(int family, int points) { return FontOf(EntryFor(family), points); }

QFont MacFontNamed(const QString& name, int points) {
    for (const auto& e : kMacFonts)
        if (name.compare(QString(e.name), Qt::CaseInsensitive) == 0) return FontOf(e, points);
    if (!name.isEmpty() && QFontDatabase::hasFamily(name)) {
        QFont font(name);
        if (points > 0) font.setPixelSize(points);
        return font;
    }
    return MacFont(kGeneva, points);
}

void ApplyMacStyle(QTextCharFormat& fmt, uint8_t style, const QColor& color) {
    fmt.setFontWeight(style & StyleRun::Bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(style & StyleRun::Italic);
    fmt.setFontUnderline(style & StyleRun::Underline);
    // Condensed and extended as narrower and wider letter spacing (TextEdit
    // took one pixel off or added one per character).
    int spacing = 100;
    if (style & StyleRun::Condensed) spacing -= 10;
    if (style & StyleRun::Extended) spacing += 12;
    fmt.setFontLetterSpacingType(QFont::PercentageSpacing);
    fmt.setFontLetterSpacing(spacing);
    // Outline: hollow letters drawn by their outline. Shadow, which Qt
    // cannot give a text run, shows as a heavier outline.
    if (style & (StyleRun::Outline | StyleRun::Shadow)) {
        fmt.setTextOutline(QPen(color, style & StyleRun::Shadow ? 1.6 : 0.8));
        fmt.setForeground(QColor(Qt::white));
    } else {
        fmt.setTextOutline(Qt::NoPen);
        fmt.setForeground(color);
    }
}

QTextCharFormat MacCharFormat(const StyleRun& run) {
    QTextCharFormat fmt;
    QFont f = MacFont(run.fontFamily, run.size > 0 ? run.size : 12);
    fmt.setFont(f);
    Color c = run.color();
    ApplyMacStyle(fmt, run.style, QColor(c.r, c.g, c.b));
    return fmt;
}

}  // namespace kl
