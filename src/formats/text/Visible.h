// A game's text shown where its characters could act rather than show: on a
// terminal (the player's notes on standard error, where ESC starts a control
// sequence) and in the dialog that asks before opening what a game names
// (where a right-to-left mark or a newline could make it say something else).
#pragma once

#include <string>
#include <string_view>

namespace kl::utf8 {

// s with every character that is not plain text written as an escape: the C0
// and C1 controls and DEL as "\x1b", bytes that are not UTF-8 as "\xff", and
// the bidirectional controls and the line and paragraph separators as
// "\u200f". Everything else, backslashes included, is kept as it is.
std::string Visible(std::string_view s);

// Visible(s), and past maxChars characters only the first and last halves
// of that many, joined by "…" (elided in the middle, so both ends show).
std::string VisibleElided(std::string_view s, size_t maxChars);

}  // namespace kl::utf8

namespace kl {
// One note of the player: "kestrelite: " and the text made visible, on a
// line of its own. WriteNote writes it to standard error.
std::string NoteLine(std::string_view text);
void WriteNote(std::string_view text);
}  // namespace kl
