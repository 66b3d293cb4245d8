// Full screen: F11, or the window manager's own request, shows the game
// centred on black at the largest whole factor that fits the screen; F11's
// Escape (the demo takes no keys), or the window manager, goes back.
#include <QImage>

#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
TEST(FullScreen, TheGameIsCentredOnBlackAtTheLargestFactorAndComesBack) {
    struct Way {
        const char* name;
        std::string in, out;  // what asks for full screen, and to leave it
        bool byKeys;
    } ways[] = {
        {"F11 and Escape", "F11", "Escape", true},
        // _NET_WM_STATE_FULLSCREEN asked of the window manager, as its own key or menu would.
        {"the window manager", "-b add,fullscreen", "-b remove,fullscreen", false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!way.byKeys && std::system("command -v wmctrl >/dev/null 2>&1") != 0) {
            std::printf("wmctrl is missing: %s is not tried\n", way.name);
            continue;
        }
        XServer x(1920, 1080);
        KL_NEED_X(x);
        const std::string dir = TestFolder();
        RunningPlayer p(x, dir, "'" + kDemo + "' --scale 1", way.byKeys ? "keys" : "wm");
        const std::string id = p.window();
        ASSERT_FALSE(id.empty()) << p.output();
        auto ask = [&](const std::string& what) {
            if (way.byKeys) p.keys(id, what);
            else ASSERT_EQ(x.run("wmctrl -i -r " + id + " " + what).status, 0);
        };
        ask(way.in);
        ASSERT_TRUE(p.waitFor("\"type\":\"fullscreen\",\"on\":true,\"factor\":2")) << p.transcript();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        WindowPlace w = p.place(id);
        EXPECT_EQ(w.x, 0);
        EXPECT_EQ(w.y, 0);
        EXPECT_EQ(w.width, 1920);
        EXPECT_EQ(w.height, 1080);
        const std::string png = dir + "/full.png";
        ASSERT_EQ(x.run("import -window root '" + png + "'").status, 0);
        QImage shot(QString::fromStdString(png));
        ASSERT_EQ(shot.size(), QSize(1920, 1080));
        // The game, 1100x760, in the middle; black around it.
        const int left = (1920 - 1100) / 2, top = (1080 - 760) / 2;
        for (QPoint black : {QPoint(5, 5), QPoint(left - 5, 540), QPoint(left + 1105, 540), QPoint(960, top - 5),
                             QPoint(960, top + 765), QPoint(1915, 1075)})
            EXPECT_EQ(QColor(shot.pixel(black)), QColor(Qt::black)) << black.x() << "," << black.y();
        // The menu bar at the game's top left, readable (not black), and the picture below it.
        EXPECT_NE(QColor(shot.pixel(left + 4, top + 4)), QColor(Qt::black));
        EXPECT_NE(QColor(shot.pixel(left + 200, top + 300)), QColor(Qt::black));

        ask(way.out);
        ASSERT_TRUE(p.waitFor("\"type\":\"fullscreen\",\"on\":false,\"factor\":1")) << p.transcript();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(p.place(id).width, 550);
        p.keys(id, "ctrl+q");
        EXPECT_EQ(p.end(), 0);
    }
}
#endif
