// A game that does not centre itself opens where the player last left its
// window, at the scale chosen then.
#include <cstdlib>

#include "WindowTest.h"

using namespace kl::test;

#ifndef KL_NO_TOOL
namespace {
// The demo, packed as a game that leaves its window where it is put.
std::string OffCentreGame(const std::string& dir) {
    const std::string source = dir + "/source", bundle = dir + "/Off Centre.app";
    std::filesystem::copy(std::string(KL_SOURCE_DIR) + "/examples/demo", source,
                          std::filesystem::copy_options::recursive);
    std::string json = ReadText(source + "/game.json");
    auto swap = [&json](const std::string& from, const std::string& to) {
        const auto at = json.find(from);
        if (at != std::string::npos) json.replace(at, from.size(), to);
    };
    swap("\"centered\": true", "\"centered\": false");
    swap("\"name\": \"The Locked Room\"", "\"name\": \"Off Centre\"");
    std::ofstream(source + "/game.json") << json;
    std::filesystem::create_directories(bundle + "/Contents/Resources");
    ProcessRun r = RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool pack '" + source + "' -o '" + bundle +
                              "/Contents/Resources/kestrelite.dat'", true);
    return r.status == 0 ? bundle : std::string();
}
}  // namespace

TEST(WindowPlace, TheScaleAndPlaceOfAGameThatDoesNotCentreItselfAreRemembered) {
    const std::string dir = TestFolder();
    const std::string game = OffCentreGame(dir);
    ASSERT_FALSE(game.empty());
    WindowPlace left;
    {
        XServer x(2560, 1440);
        KL_NEED_X(x);
        RunningPlayer p(x, dir, "'" + game + "'", "first");
        const std::string id = p.window("Off Centre");
        ASSERT_FALSE(id.empty()) << p.output();
        ASSERT_TRUE(p.waitFor("\"factor\":3"));
        p.keys(id, "ctrl+minus");
        ASSERT_TRUE(p.waitFor("\"factor\":2")) << p.transcript();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const WindowPlace before = p.place(id);
        x.run("xdotool windowmove --sync " + id + " 333 222");
        // Until the move has been made (a busy machine is slow to).
        left = p.place(id);
        for (int i = 0; i < 30 && left.x == before.x && left.y == before.y; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            left = p.place(id);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(left.width, 1100);
        p.keys(id, "ctrl+q");
        EXPECT_EQ(p.end(), 0);
    }
    XServer x(2560, 1440);
    RunningPlayer p(x, dir, "'" + game + "'", "second");
    const std::string id = p.window("Off Centre");
    ASSERT_FALSE(id.empty()) << p.output();
    WindowPlace back = p.place(id);
    for (int i = 0; i < 30 && (std::abs(back.x - left.x) > 1 || std::abs(back.y - left.y) > 1); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        back = p.place(id);
    }
    EXPECT_EQ(back.width, 1100);
    // Where it was left, give or take the window manager's one-pixel border.
    EXPECT_NEAR(back.x, left.x, 1);
    EXPECT_NEAR(back.y, left.y, 1) << p.transcript();
    p.keys(id, "ctrl+q");
    EXPECT_EQ(p.end(), 0);
}
#endif
