// The real player, offscreen: the demo's start card as the window shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

TEST(DemoScreenshot, StartCardShowsItsPictureTextAndButtons) {
    const std::string dir = KL_BINARY_DIR;
    const std::string events = dir + "/demo_screenshot.events", png = dir + "/demo_start_card.png";
    std::ofstream(events) << "wait 10\n";
    std::remove(png.c_str());
    std::filesystem::remove_all(dir + "/demo_screenshot.config");
    // A configuration folder of its own: no best escape from an earlier game is greeted.
    const std::string config = dir + "/demo_screenshot.config";
    std::string cmd = "XDG_CONFIG_HOME=" + config + " " + dir + "/kestrelite " + dir + "/examples/Demo.app --events " +
                      events + " --screenshot " + png;
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);

    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    // The window holds a menu bar above its 550 x 361 content area.
    ASSERT_EQ(shot.width(), 550);
    const int top = shot.height() - 361;
    ASSERT_GE(top, 0);
    auto at = [&](int x, int y) { return QColor(shot.pixel(x, top + y)); };
    // The picture area shows the dim room, not the background.
    EXPECT_LT(at(30, 30).lightness(), 200);
    // The field is white around its text; the grey frame surrounds it.
    EXPECT_EQ(at(530, 280), QColor(Qt::white));
    EXPECT_EQ(at(277, 150), QColor(0x62, 0x62, 0x62));
    // Two buttons, "Get up" and "How to play", side by side in the first row;
    // the window background between and beside them.
    EXPECT_NE(at(150, 313), at(20, 313));
    EXPECT_NE(at(400, 313), at(20, 313));
    EXPECT_EQ(at(274, 313), at(20, 313));
}
