// The Qt player as a process: its transcript matches the headless one's, and
// a display that cannot be opened is a plain message, not an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QImage>
#include <QAudioDevice>
#include <QMediaDevices>

#include "backends/qt/LibraryStore.h"
#include "support/Process.h"
#include "support/Records.h"

namespace {

using kl::test::ProcessRun;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kPlayer = std::string(KL_BINARY_DIR) + "/kestrelite";
const std::string kDemo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
const std::string kEvents = std::string(KL_SOURCE_DIR) + "/examples/demo/demo.events";

// What both platforms must agree on: the cards in order, the alerts, the
// movies and the end (times differ: the Qt player runs in real time).
std::vector<std::string> Seen(const std::string& out) {
    std::vector<std::string> seen;
    for (kl::Json r : kl::test::ParseRecords(out)) {
        const std::string type = r["type"];
        if (type == "card") seen.push_back("card " + r["card"].dump());
        if (type == "alert") seen.push_back("alert " + r["message"].get<std::string>());
        if (type == "movie") seen.push_back("movie " + r["action"].get<std::string>() + " " + r["name"].get<std::string>());
        if (type == "quit") seen.push_back("quit " + r["status"].dump());
        if (type == "state") seen.push_back("state card " + r["card"].dump());
    }
    return seen;
}

}  // namespace

#ifndef KL_NO_TOOL
TEST(QtPlayerProcess, TranscriptMatchesTheHeadlessOne) {
    const std::string args = " '" + kDemo + "' --events '" + kEvents + "' --transcript - --dump-state";
    ProcessRun headless = kl::test::RunCommand(kPlayer + " --headless" + args);
    ProcessRun qt = kl::test::RunCommand("QT_QPA_PLATFORM=offscreen " + kPlayer + args);
    EXPECT_EQ(qt.status, 0);
    std::vector<std::string> seen = Seen(qt.out);
    ASSERT_GE(seen.size(), 4u) << qt.out;
    EXPECT_EQ(seen, Seen(headless.out));
}
#endif

#ifndef KL_NO_TOOL
// The demo plays its knock and chime: with no audio device, one line says
// so, and neither Qt nor the sound server adds anything.
TEST(QtPlayerProcess, WithNoAudioDeviceOneLineSaysSoAndNothingElse) {
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has an audio device";
    const std::string err = std::string(KL_BINARY_DIR) + "/no-audio.err";
    ProcessRun r = kl::test::RunCommand("{ QT_QPA_PLATFORM=offscreen " + kPlayer + " '" + kDemo + "' --events '" + kEvents +
                                        "' 2>'" + err + "'; }");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadText(err), "kestrelite: no audio output device was found: the game's sounds are not heard\n");
    std::filesystem::remove(err);
}
#endif

TEST(QtPlayerProcess, ADisplayThatCannotBeOpenedIsAPlainMessage) {
    ProcessRun r = kl::test::RunCommand(
        "env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:nowhere " + kPlayer + " '" + kDemo + "'", true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("kestrelite: no display could be opened at DISPLAY=:nowhere."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Reinstalling"), std::string::npos) << r.out;
}

// The player plays headless itself; for a window it needs the window player
// beside it, and says so plainly when that is missing.
TEST(QtPlayerProcess, AMissingWindowPlayerIsAPlainMessage) {
    const std::string dir = std::string(KL_BINARY_DIR) + "/lone-player";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kPlayer, dir + "/kestrelite", std::filesystem::copy_options::overwrite_existing);
    ProcessRun r = kl::test::RunCommand("QT_QPA_PLATFORM=offscreen " + dir + "/kestrelite '" + kDemo + "'", true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "kestrelite: cannot start the window player " + dir +
                         "/kestrelite-window: No such file or directory.\n"
                         "kestrelite: to play without a window: kestrelite --headless GAME --transcript -\n");
#ifndef KL_NO_TOOL
    ProcessRun headless = kl::test::RunCommand(dir + "/kestrelite --headless '" + kDemo + "' --transcript -");
    std::vector<std::string> seen = Seen(headless.out);
    ASSERT_FALSE(seen.empty()) << headless.out;
    EXPECT_EQ(seen[0], "card 1");
#endif
}

#ifndef KL_NO_TOOL
// Started with no game and none beside it, the player shows its library:
// a game chosen there is played (and then listed, with a thumbnail of its
// last card); the library closed, the player ends quietly. The build's player
// has no Resources folder above it.
TEST(QtPlayerProcess, WithNoGameTheLibraryChoosesOne) {
    kl::test::UseTestHome();
    kl::LibraryStore().forget(QString::fromStdString(kDemo));
    const std::string events = std::string(KL_BINARY_DIR) + "/choose-game.events";
    struct Case {
        std::string answer;
        std::string firstSeen;
    } cases[] = {
        {"answer file " + kDemo, "card 1"},
        {"answer cancel", "quit 0"},
    };
    for (const Case& c : cases) {
        {
            std::ofstream(events) << c.answer << "\nwait 5\n";
        }
        ProcessRun r = kl::test::RunCommand("QT_QPA_PLATFORM=offscreen " + kPlayer + " --events '" + events +
                                            "' --transcript -");
        EXPECT_EQ(r.status, 0) << c.answer << r.out;
        auto shown = kl::test::OfType(kl::test::ParseRecords(r.out), "library");
        ASSERT_EQ(shown.size(), 1u) << r.out;
        std::vector<std::string> seen = Seen(r.out);
        ASSERT_FALSE(seen.empty()) << r.out;
        EXPECT_EQ(seen[0], c.firstSeen) << r.out;
        EXPECT_EQ(r.out.find("Can't find"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Usage"), std::string::npos) << r.out;
    }
    // The game played is first in the list, named, with its last card.
    QList<kl::RecentGame> games = kl::LibraryStore().games();
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[0].path.toStdString(), kDemo);
    EXPECT_FALSE(games[0].name.isEmpty());
    EXPECT_TRUE(games[0].lastPlayed.secsTo(QDateTime::currentDateTimeUtc()) < 120);
    QImage thumb;
    ASSERT_TRUE(thumb.loadFromData(games[0].thumbnail, "PNG"));
    EXPECT_GE(thumb.width(), 200);
}

// A game packed as a .zip plays from its one unpacking in the cache.
TEST(QtPlayerProcess, AZippedGamePlays) {
    const std::string zip = std::string(KL_BINARY_DIR) + "/Demo Zipped.zip";
    std::filesystem::remove(zip);
    ProcessRun made = kl::test::RunCommand("cd '" + std::string(KL_BINARY_DIR) +
                                           "/examples' && python3 -m zipfile -c '" + zip + "' Demo.app", true);
    ASSERT_EQ(made.status, 0) << made.out;
    for (const char* mode : {"--headless ", ""}) {
        ProcessRun r = kl::test::RunCommand("QT_QPA_PLATFORM=offscreen " + kPlayer + " " + mode + "'" + zip +
                                            "' --events '" + kEvents + "' --transcript -");
        EXPECT_EQ(r.status, 0) << mode << r.out;
        std::vector<std::string> seen = Seen(r.out);
        ASSERT_FALSE(seen.empty()) << mode << r.out;
        EXPECT_EQ(seen[0], "card 1") << mode;
    }
    // Not an archive at all: one plain message, on both sides.
    const std::string bad = std::string(KL_BINARY_DIR) + "/not-a-game.zip";
    std::ofstream(bad) << "not a zip";
    ProcessRun r = kl::test::RunCommand(kPlayer + " --headless '" + bad + "' --transcript -", true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("kestrelite: cannot open the archive " + bad + ": it cannot be read"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Can't open the game archive."), std::string::npos) << r.out;
}
#endif
