// The About box: the game's About text above the credit line and the maker's
// web address, with an OK button.
#pragma once

#include <string>

#include "platform/ShellWindows.h"

namespace kl {

struct Game;

inline constexpr const char* kCreditLine = "Created with Kestrelite v1.6b2";

// The About box's layout for an About text whose wrapped height is textHeight
// (ignored for an empty text): bottom-anchored controls keep their distance
// to the bottom edge of the 228-pixel design.
AboutLayout AboutBoxLayout(const std::string& text, int textHeight);

namespace GameMethods {
// Fills and shows the About box.
void AboutWindow(Game& game, const std::string& text);
}  // namespace GameMethods

}  // namespace kl
