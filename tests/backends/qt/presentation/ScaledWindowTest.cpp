// The window at a whole-number scale: the picture is the unscaled picture
// with every pixel repeated, and the game keeps its unscaled coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

#include "backends/qt/QtScale.h"
#include "support/Process.h"
#include "support/Records.h"

namespace {

const std::string kDir = KL_BINARY_DIR;

// The demo's start card at a scale ("auto" or 1 to 8), as the window shows
// it, and its state; with a screen of its own when screenWidth is given.
QImage Shot(const std::string& scale, const std::string& moves, std::string& out, int screenWidth = 0,
            int screenHeight = 0) {
    // Files of their own for each test: ctest runs the tests side by side.
    const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string png = kDir + "/scaled_" + tag + "_" + scale + ".png";
    const std::string events = kDir + "/scaled_" + tag + ".events";
    std::ofstream(events) << moves;
    std::remove(png.c_str());
    std::string platform;
    if (screenWidth > 0) {
        const std::string screens = kDir + "/scaled_" + tag + ".json";
        std::ofstream(screens) << R"({"screens":[{"name":"Screen","x":0,"y":0,"width":)" << screenWidth
                               << R"(,"height":)" << screenHeight
                               << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        platform = "QT_QPA_PLATFORM=offscreen:configfile=" + screens + " ";
    }
    kl::test::ProcessRun r = kl::test::RunCommand(platform + kDir + "/kestrelite " + kDir + "/examples/Demo.app --scale " +
                                                  scale + " --events " + events + " --screenshot " + png +
                                                  " --transcript - --dump-state");
    EXPECT_EQ(r.status, 0);
    out = r.out;
    return QImage(QString::fromStdString(png));
}

// An asked scale on a screen large enough for it (a larger one is capped).
QImage Shot(int scale, const std::string& moves, std::string& out) {
    return Shot(std::to_string(scale), moves, out, 3840, 2160);
}

}  // namespace

#ifndef KL_NO_TOOL
TEST(ScaledWindow, TwiceIsTheSamePictureWithEveryPixelDoubled) {
    std::string out1, out2;
    QImage one = Shot(1, "wait 10\n", out1), two = Shot(2, "wait 10\n", out2);
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    EXPECT_EQ(two.size(), one.size() * 2);
    const int top = one.height() - 361;  // the menu bar
    // The drawer and the floor: still parts of the picture area.
    for (int y = 215; y < 295; ++y)
        for (int x = 6; x < 95; ++x)
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(two.pixel(2 * x + d % 2, 2 * (top + y) + d / 2), one.pixel(x, top + y)) << x << "," << y;
}

TEST(ScaledWindow, TheGameSeesUnscaledCoordinates) {
    // Clicks on the room's things (window coordinates) at 1x and at 3x.
    const std::string moves = "answer text Robin\nbutton 1\nwait 30\nbutton 1\nclick 140 175\nclick 50 230\nwait 5\n";
    std::string out1, out3;
    Shot(1, moves, out1);
    Shot(3, moves, out3);
    auto seen = [](const std::string& out) {
        std::string cards;
        kl::Json state;
        for (const kl::Json& r : kl::test::ParseRecords(out)) {
            if (r["type"] == "card") cards += r["card"].dump() + " ";
            if (r["type"] == "sound" && r["action"] == "play") cards += r["name"].get<std::string>() + " ";
            if (r["type"] == "state") state = r["window"]["geometry"];
        }
        return cards + (state.is_null() ? "" : std::to_string(state["width"].get<int>()) + "x" +
                                                   std::to_string(state["height"].get<int>()));
    };
    EXPECT_EQ(seen(out3), seen(out1));
    EXPECT_NE(seen(out1).find("550x361"), std::string::npos) << out1;
    // The clicks reached the click areas: the chime and the knock.
    EXPECT_NE(seen(out1).find("Chime Knock"), std::string::npos) << out1;
}

// The factor for the screen is set in the one application the player makes.
TEST(ScaledWindow, AutoOnALargeScreenIsTheWholeFactorForIt) {
    std::string out;
    QImage two = Shot(2, "wait 10\n", out);
    QImage autoLarge = Shot("auto", "wait 10\n", out, 3840, 2160);
    QImage autoSmall = Shot("auto", "wait 10\n", out, 1280, 1024);
    ASSERT_FALSE(two.isNull());
    EXPECT_EQ(autoLarge.size(), two.size() * 2);
    EXPECT_EQ(autoSmall.size() * 2, two.size());
}
#endif

// The largest whole factor at which the window fits four fifths of the
// screen's available area (the demo's window is 550x380 with its menu bar).
TEST(ScaledWindow, AutoIsTheLargestFactorThatFitsFourFifthsOfTheScreen) {
    struct Case {
        int width, height, factor;
    } cases[] = {
        {800, 600, 1}, {1280, 1024, 1}, {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {7680, 4320, 8}, {100, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kl::AutoScale(c.width, c.height, 550, 380), c.factor) << c.width << "x" << c.height;
    EXPECT_EQ(kl::AutoScale(2560, 1440, 550, 385), 2);  // 3 x 385 is more than 4/5 of 1440
}
