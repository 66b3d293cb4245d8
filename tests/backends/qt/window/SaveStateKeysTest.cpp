// F5 and F9 in the real window: a slot in the player's save-state folder,
// the notice in the title, the load, and the library told where the slots are.
#include <filesystem>

#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
TEST(SaveStateKeys, F5SavesASlotF9LoadsItAndTheLibraryKnowsWhere) {
    XServer x(1280, 1024);
    KL_NEED_X(x);
    const std::string dir = TestFolder();
    const std::string slots = std::string(std::getenv("XDG_DATA_HOME")) + "/kestrelite/save-states/" + kDemoTitle;
    std::filesystem::remove_all(slots);
    RunningPlayer p(x, dir, "'" + kDemo + "' --scale 1");
    const std::string id = p.window();
    ASSERT_FALSE(id.empty()) << p.output();
    p.keys(id, "F5");
    ASSERT_TRUE(p.waitFor("\"action\":\"save\"")) << p.transcript();
    const std::string title = x.run("xdotool getwindowname " + id).out;
    EXPECT_EQ(title.rfind("Game saved: ", 0), 0u) << title;
    int states = 0, pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(slots)) {
        states += e.path().extension() == ".kstate";
        pictures += e.path().extension() == ".png";
    }
    EXPECT_EQ(states, 1);
    EXPECT_EQ(pictures, 1);
    p.keys(id, "F9");
    ASSERT_TRUE(p.waitFor("\"action\":\"load\"")) << p.transcript();
    EXPECT_EQ(p.transcript().find("refused"), std::string::npos) << p.transcript();
    p.keys(id, "ctrl+q");
    EXPECT_EQ(p.end(), 0);
    EXPECT_NE(ReadText(dir + "/config/kestrelite/kestrelite.ini").find("saveStates="), std::string::npos);
}
#endif
