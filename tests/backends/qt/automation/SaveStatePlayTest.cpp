// The save-state play-through of the examples in the Qt window, offscreen:
// at each point the state record and the window's picture after the load are
// those of the save, and the game then goes on as a run that never saved.
#include <gtest/gtest.h>

#include <string>

#include "support/SaveStatePlay.h"

namespace kl::test {
namespace {

#ifndef KL_NO_TOOL
TEST(SaveStateWindow, TheExamplesGoOnFromEachLoadedStateAsARunThatNeverSaved) {
    for (const SavePlay& play : ExamplePlays("--scale 1", std::string(KL_BINARY_DIR) + "/savestate_fixtures/window"))
        ExpectSameAfterLoadAndAsStraightRun(play);
}
#endif

}  // namespace
}  // namespace kl::test
