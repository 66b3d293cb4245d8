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
    SavePlay demo;
    demo.game = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
    demo.options = "--scale 1";
    demo.folder = std::string(KL_BINARY_DIR) + "/savestate_fixtures/window-demo";
    demo.points = {
        {"button 2\nwait 10\nanswer text Robin\nbutton 1\nwait 30", "button 1\nclick 140 175\nclick 50 230\nwait 60"},
        {"button 1\nclick 140 175\nwait 60\nclick 50 230\nclick 220 170\nwait 60", "menu Hint\nclick 140 175\nwait 30"},
    };
    demo.after = "menu Hint\nclick 140 175\nwait 60";
    ExpectSameAfterLoadAndAsStraightRun(demo);

    SavePlay chat;
    chat.game = std::string(KL_BINARY_DIR) + "/examples/Chat.app";
    chat.options = "--scale 1";
    chat.folder = std::string(KL_BINARY_DIR) + "/savestate_fixtures/window-chat";
    // The mouse pointer is the player's, not the game's: a button under it is
    // drawn lit, so each play-on leaves it on the button the save found it on.
    chat.points = {{"button 3", "button 3\nbutton 3"},
                   {"answer cancel\nbutton 2", "answer cancel\nbutton 1\nbutton 3\nanswer cancel\nbutton 2"}};
    chat.after = "button 3";
    ExpectSameAfterLoadAndAsStraightRun(chat);
}
#endif

}  // namespace
}  // namespace kl::test
