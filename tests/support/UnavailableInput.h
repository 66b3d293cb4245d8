// Events that name something the player cannot do now, and the note each
// gives: the same on every platform.
#pragma once

namespace kl::test {

struct UnavailableInput {
    const char* events;
    const char* warning;
};

// For a game on card 1 with its menus set up, no open and save items, and
// no eighth button.
inline constexpr UnavailableInput kUnavailableInput[] = {
    {"menu Nothing Here\n", "events line 1: no menu item Nothing Here"},
    {"# the save item is hidden\nmenu FileSave\n", "events line 2: menu item FileSave cannot be chosen now"},
    {"button 8\n", "events line 1: button 8 is not there to click"},
};

}  // namespace kl::test
