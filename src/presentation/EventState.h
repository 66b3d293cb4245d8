// What the window's event handling keeps between events (events/): the
// click area pressed and not yet released, whether the Moved event runs yet,
// and the hold of a WAIT on the menus.
#pragma once

#include <memory>

namespace kl {

struct KLClickArea;

struct EventState {
    // The click area the mouse went down in, until the release or the exit.
    std::shared_ptr<KLClickArea> CurrentCA;
    // Set once the game's open script has run: moving the window runs the
    // Moved event scripts, and the desktop shield raises the window.
    bool mayDoMoved = false;
    bool Waiting = false;        // a WAIT holds the game: menus take only Quit
    bool QuitAfterWait = false;  // Quit was chosen during a WAIT
};

}  // namespace kl
