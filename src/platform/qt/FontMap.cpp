#include "platform/qt/FontMap.h"

#include <QFontDatabase>

namespace kl {

namespace {
struct Entry {
    int number;
    const char* families;  // installed families to try, in order
};
// Classic Mac font family numbers and the closest fonts of a Debian desktop.
constexpr Entry kFonts[] = {
    {0, ""},  // the system font: the platform's default UI font
    {1, "DejaVu Sans;Liberation Sans;Nimbus Sans"},   // application font (Geneva)
    {2, "DejaVu Serif;Liberation Serif;Nimbus Roman"},  // New York
    {3, "DejaVu Sans;Liberation Sans;Nimbus Sans"},   // Geneva
    {4, "DejaVu Sans Mono;Liberation Mono;Nimbus Mono PS"},  // Monaco
    {5, "URW Chancery L;Z003;DejaVu Serif"},   // Venice
    {6, "DejaVu Serif;Nimbus Roman"},          // London
    {7, "DejaVu Sans;Nimbus Sans"},            // Athens
    {8, "DejaVu Sans;Nimbus Sans"},            // San Francisco
    {9, "DejaVu Sans;Nimbus Sans"},            // Toronto
    {11, "DejaVu Sans Condensed;Nimbus Sans Narrow"},  // Cairo
    {12, "DejaVu Sans;Nimbus Sans"},           // Los Angeles
    {16, "P052;URW Palladio L;DejaVu Serif"},  // Palatino
    {20, "Nimbus Roman;Liberation Serif;DejaVu Serif"},  // Times
    {21, "Nimbus Sans;Liberation Sans;DejaVu Sans"},    // Helvetica
    {22, "Nimbus Mono PS;Liberation Mono;DejaVu Sans Mono"},  // Courier
    {23, "Standard Symbols PS;DejaVu Sans"},   // Symbol
    {24, "DejaVu Sans;Nimbus Sans"},           // Mobile
};

QString familyFor(int number) {
    const char* list = "DejaVu Sans;Nimbus Sans";
    for (const auto& e : kFonts)
        if (e.number == number) list = e.families;
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : QString(list).split(';', Qt::SkipEmptyParts))
        if (installed.contains(f)) return f;
    return {};
}
}  // namespace

QFont MacFont(int family, int points) {
    QFont f;  // the default UI font stands in for the system font
    QString name = familyFor(family);
    if (!name.isEmpty()) f.setFamily(name);
    f.setPointSize(std::max(points, 1));
    return f;
}

QTextCharFormat MacCharFormat(const StyleRun& run) {
    QTextCharFormat fmt;
    QFont f = MacFont(run.fontFamily, run.size > 0 ? run.size : 12);
    f.setBold(run.style & StyleRun::Bold);
    f.setItalic(run.style & StyleRun::Italic);
    f.setUnderline(run.style & StyleRun::Underline);
    if (run.style & StyleRun::Condensed) f.setLetterSpacing(QFont::PercentageSpacing, 90);
    if (run.style & StyleRun::Extended) f.setLetterSpacing(QFont::PercentageSpacing, 115);
    fmt.setFont(f);
    Color c = run.color();
    fmt.setForeground(QColor(c.r, c.g, c.b));
    if (run.style & StyleRun::Outline) fmt.setTextOutline(QPen(QColor(c.r, c.g, c.b), 0.5));
    return fmt;
}

}  // namespace kl
