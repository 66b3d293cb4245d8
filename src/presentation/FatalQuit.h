// The fatal conditions of the presentation (no memory for the off-screen
// picture or a sprite effect): a caution alert, then the player quits. The
// run flag drops at once, so no script line runs after the alert.
#pragma once

#include <string>

#include "app/Game.h"
#include "commands/DialogTools.h"
#include "platform/Platform.h"

namespace kl {

inline void FatalQuit(Game& game, const std::string& message) {
    DialogTools::Fatal(game, message);
    game.exitStatus = 1;
    game.Running = false;
    game.platform.quit(1);
}

}  // namespace kl
