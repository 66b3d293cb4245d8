// One player per game: a second start of a game that is playing raises the
// first player's window and ends; another game gets a window of its own.
#include <filesystem>

#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
TEST(SingleInstance, ASecondStartRaisesTheFirstAndAnotherGameOpensItsOwnWindow) {
    XServer x(1920, 1080);
    KL_NEED_X(x);
    const std::string dir = TestFolder();
    RunningPlayer first(x, dir, "'" + kDemo + "'", "first");
    const std::string id = first.window();
    ASSERT_FALSE(id.empty()) << first.output();
    // Another window takes the focus, then the game is started again.
    x.run("xdotool windowminimize --sync " + id);
    RunningPlayer second(x, dir, "'" + kDemo + "'", "second");
    EXPECT_EQ(second.end(), 0);
    EXPECT_NE(second.output().find("is playing already; its window was raised"), std::string::npos) << second.output();
    EXPECT_TRUE(first.waitFor("\"type\":\"raise\"")) << first.transcript();
    EXPECT_EQ(second.transcript().find("\"type\":\"card\""), std::string::npos);
    EXPECT_NE(x.run("xdotool search --onlyvisible --name '" + kDemoTitle + "'").out.find(id), std::string::npos);

    // The same game at another path is another game.
    const std::string copy = dir + "/Copy.app";
    std::filesystem::copy(kDemo, copy, std::filesystem::copy_options::recursive);
    RunningPlayer other(x, dir, "'" + copy + "'", "other");
    ASSERT_TRUE(other.waitFor("\"type\":\"card\"")) << other.output();
    ProcessRun windows = x.run("sleep 0.3; xdotool search --onlyvisible --name '" + kDemoTitle + "' | wc -l");
    EXPECT_EQ(std::atoi(windows.out.c_str()), 2) << windows.out;
    first.keys(id, "ctrl+q");
    EXPECT_EQ(first.end(), 0);
}
#endif
