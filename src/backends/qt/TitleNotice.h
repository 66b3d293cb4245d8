// The player's short notices (a screenshot taken, a state saved or loaded),
// shown in place of the game window's title for two seconds. A notice that
// follows another replaces it and has its own two seconds; the game's own
// title comes back after, also one the game set meanwhile.
#pragma once

#include <QString>

namespace kl {

class QtWindow;

void ShowTitleNotice(QtWindow& window, const QString& text);

}  // namespace kl
