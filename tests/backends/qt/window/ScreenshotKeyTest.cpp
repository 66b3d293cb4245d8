// F12 saves the window as a PNG in the pictures folder's Kestrelite folder
// and says where in the title.
#include <QImage>
#include <filesystem>

#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
// The player runs as a process of its own, so the test sets it up through files and follows it
// through its transcript and window title.
TEST(ScreenshotKey, F12SavesTheWindowInThePicturesFolder) {
    XServer x(1280, 1024);
    KL_NEED_X(x);
    const std::string dir = TestFolder();
    // RunningPlayer starts the player with XDG_CONFIG_HOME set to this config folder, so the
    // user-dirs.dirs written here moves the pictures folder into the test's own. It must be there
    // before the player starts.
    std::filesystem::create_directories(dir + "/config");
    std::ofstream(dir + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << dir << "/Pictures\"\n";
    RunningPlayer p(x, dir, "'" + kDemo + "' --scale 1");
    const std::string id = p.window();
    ASSERT_FALSE(id.empty()) << p.output();
    p.keys(id, "F12");
    ASSERT_TRUE(p.waitFor("\"type\":\"screenshot\"")) << p.transcript();
    const std::string title = x.run("xdotool getwindowname " + id).out;
    EXPECT_NE(title.find("Saved to " + dir + "/Pictures/Kestrelite/"), std::string::npos) << title;
    std::vector<std::filesystem::path> shots;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/Pictures/Kestrelite")) shots.push_back(e.path());
    // TestFolder emptied the folder beforehand, so one file means one picture for one key press.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    QImage shot(QString::fromStdString(shots[0].string()));
    EXPECT_EQ(shot.width(), 550);
    p.keys(id, "ctrl+q");
    EXPECT_EQ(p.end(), 0);
}
#endif
