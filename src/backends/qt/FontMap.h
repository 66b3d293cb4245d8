// Mac fonts of the game's text styles shown with installed fonts.
#pragma once

#include <QFont>
#include <QTextCharFormat>

#include "base/StyleRuns.h"

namespace kl {

// The installed font for a classic Mac font family number at a size in Mac
// points (72 per inch, so one point is one pixel). Family 0, the system
// font, is the platform's default UI font. The table is in FontMap.cpp.
QFont MacFont(int family, int points);
// The font of a named Mac font ("geneva", "System", "Times" ...), for the
// controls and the field commands; unknown names are looked up as installed
// families, then fall back to the sans font of Geneva.
QFont MacFontNamed(const QString& name, int points);
// The character format of one style run: font, size, styles and colour.
QTextCharFormat MacCharFormat(const StyleRun& run);
// Applies the Mac style bits to a character format (bold, italic,
// underline, outline, shadow, condensed, extended).
void ApplyMacStyle(QTextCharFormat& fmt, uint8_t style, const QColor& color);

}  // namespace kl
