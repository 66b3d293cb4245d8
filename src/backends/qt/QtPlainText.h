// Game text in Qt widgets is always plain text. A QLabel or a QMessageBox
// left to guess (Qt::AutoText) reads "<a href=...>" as a link and
// "<img src=...>" as a picture to load from the file it names, which may be
// a device or a pipe that never ends.
#pragma once

#include <string>

#include <QString>

class QFont;
class QWidget;

namespace kl {

// Every label inside w shows its text as plain text, with no links.
void MakePlain(QWidget& w);

// A window title shown as given (Qt would take "[*]" for its own mark).
QString PlainTitle(const std::string& utf8);

// What a dialog shows of a game's text, which may be megabytes long: its
// first maxChars characters (and "…" when there were more), its line ends
// (Chr(13), as the game writes them) as line feeds, the separators
// Chr(28) to Chr(31) as the game source notation writes them ({x1C}, {GS}, {RS}, " | ", since fonts
// draw them as a missing glyph), and a place to wrap (U+200B) in every run of
// 30 characters without one, so that a long word wraps instead of widening
// the dialog past the screen. Only what is read of text is converted.
QString ShownText(const std::string& text, size_t maxChars);

// The height text takes in font, wrapped to width.
int WrappedHeight(const QFont& font, const QString& text, int width);

}  // namespace kl
