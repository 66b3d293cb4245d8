// The window's scale on real screens: auto fits 80 % of the screen, an asked
// scale is capped to what fits, Ctrl+Plus and Ctrl+Minus change it while
// playing, and the choice is remembered for the game.
#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
TEST(ScreenScale, AutoIsTheLargestWholeFactorThatFitsTheScreen) {
    struct Case {
        int width, height, factor;
    } cases[] = {{1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}};
    for (const Case& c : cases) {
        XServer x(c.width, c.height);
        KL_NEED_X(x);
        const std::string dir = TestFolder();
        RunningPlayer p(x, dir, "'" + kDemo + "'");
        const std::string id = p.window();
        ASSERT_FALSE(id.empty()) << p.output();
        WindowPlace w = p.place(id);
        EXPECT_EQ(w.width, 550 * c.factor) << c.width;
        EXPECT_GE(w.x, 0);
        EXPECT_GE(w.y, 0);
        EXPECT_LE(w.x + w.width, c.width);
        EXPECT_LE(w.y + w.height, c.height);
        p.keys(id, "ctrl+q");
        EXPECT_EQ(p.end(), 0);
        EXPECT_NE(p.transcript().find("\"type\":\"scale\",\"factor\":" + std::to_string(c.factor) + "}"),
                  std::string::npos)
            << p.transcript();
    }
}

TEST(ScreenScale, AnAskedScaleIsCappedToTheScreenWithOneLine) {
    XServer x(3840, 2160);
    KL_NEED_X(x);
    const std::string dir = TestFolder();
    RunningPlayer p(x, dir, "'" + kDemo + "' --scale 8");
    const std::string id = p.window();
    ASSERT_FALSE(id.empty()) << p.output();
    WindowPlace w = p.place(id);
    EXPECT_EQ(w.width, 550 * 4);
    EXPECT_GE(w.x, 0);
    EXPECT_GE(w.y, 0);
    p.keys(id, "ctrl+q");
    EXPECT_EQ(p.end(), 0);
    const std::string err = p.output();
    EXPECT_NE(err.find("kestrelite: --scale 8 does not fit the screen (3840x2160 available); using 4\n"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("using 4", err.find("using 4") + 1), std::string::npos) << err;
}

// Ctrl+Minus and Ctrl+Plus while playing, remembered for the next run of the
// game; Ctrl+0 goes back to the fitting factor and forgets the choice.
// (A server for each run: xdotool's typing of Ctrl+Plus leaves the server's
// key map changed for the next client.)
TEST(ScreenScale, CtrlPlusAndMinusChangeTheScaleWhilePlayingAndItIsRemembered) {
    const std::string dir = TestFolder();
    {
        XServer x(2560, 1440);
        KL_NEED_X(x);
        RunningPlayer p(x, dir, "'" + kDemo + "'", "first");
        const std::string id = p.window();
        ASSERT_FALSE(id.empty()) << p.output();
        ASSERT_TRUE(p.waitFor("\"factor\":3"));
        p.keys(id, "ctrl+minus");
        ASSERT_TRUE(p.waitFor("\"factor\":2")) << p.transcript();
        p.keys(id, "ctrl+minus ctrl+minus");  // not below 1
        ASSERT_TRUE(p.waitFor("\"factor\":1")) << p.transcript();
        p.keys(id, "ctrl+shift+equal");  // Ctrl+Plus as typed on most keyboards
        ASSERT_TRUE(p.waitFor("\"factor\":2")) << p.transcript();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(p.place(id).width, 1100);
        p.keys(id, "ctrl+q");
        EXPECT_EQ(p.end(), 0);
    }
    {
        XServer x(2560, 1440);
        RunningPlayer p(x, dir, "'" + kDemo + "'", "second");
        const std::string id = p.window();
        ASSERT_FALSE(id.empty()) << p.output();
        EXPECT_EQ(p.place(id).width, 1100);
        p.keys(id, "ctrl+0");
        ASSERT_TRUE(p.waitFor("\"factor\":3")) << p.transcript();
        p.keys(id, "ctrl+q");
        EXPECT_EQ(p.end(), 0);
    }
    XServer x(2560, 1440);
    RunningPlayer p(x, dir, "'" + kDemo + "'", "third");
    const std::string id = p.window();
    ASSERT_FALSE(id.empty()) << p.output();
    EXPECT_EQ(p.place(id).width, 1650);
    p.keys(id, "ctrl+q");
    EXPECT_EQ(p.end(), 0);
}
#endif
