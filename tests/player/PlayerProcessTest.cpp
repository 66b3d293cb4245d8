// The player run as a process, headless, from the command line.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFiles.h"
#include "formats/datafile/DataFileWriter.h"
#include "support/Records.h"
#include "support/Process.h"
#include "formats/png/Png.h"

#include <fstream>
#include <iterator>

namespace {

using kl::test::ProcessRun;

ProcessRun Player(const std::string& args, bool withErrors = false) {
    return kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite " + args, withErrors);
}

}  // namespace

TEST(PlayerProcess, MissingGame) {
    kl::test::TempDir d;
    ProcessRun r = Player("--headless '" + d.path() + "/nothing' --transcript - --dump-state");
    EXPECT_EQ(r.status, 1);
    auto records = kl::test::ParseRecords(r.out);
    auto alerts = kl::test::OfType(records, "alert");
    ASSERT_EQ(alerts.size(), 1u) << r.out;
    EXPECT_EQ(alerts[0]["icon"], "caution");
    EXPECT_EQ(alerts[0]["message"],
              "Can't find kestrelite.dat.\n\nData may be missing or corrupted. This program must now quit.");
    auto quits = kl::test::OfType(records, "quit");
    ASSERT_EQ(quits.size(), 1u) << r.out;
    EXPECT_EQ(quits[0]["status"], 1);
    EXPECT_EQ(kl::test::OfType(records, "state").size(), 1u) << r.out;
}

TEST(PlayerProcess, GoodGame) {
    kl::test::TempDir d;
    d.write("Game.app/Contents/Resources/kestrelite.dat", kl::EncodeDataFile(kl::test::SampleGame()));
    ProcessRun r = Player("--headless '" + d.path() + "/Game.app' --transcript - --dump-state");
    EXPECT_EQ(r.status, 0) << r.out;
    auto records = kl::test::ParseRecords(r.out);
    EXPECT_TRUE(kl::test::OfType(records, "alert").empty()) << r.out;
    auto states = kl::test::OfType(records, "state");
    ASSERT_EQ(states.size(), 1u) << r.out;
    EXPECT_EQ(states[0]["settings"]["gamename"], "Sample");
    EXPECT_EQ(states[0]["cards"], 2);
    EXPECT_EQ(states[0]["sprites"], 1);
    EXPECT_EQ(states[0]["sounds"], 2);
}

TEST(PlayerProcess, DamagedGame) {
    kl::test::TempDir d;
    std::string bytes = kl::EncodeDataFile(kl::test::SampleGame());
    std::string path = d.write("kestrelite.dat", bytes.substr(0, bytes.size() / 2));
    ProcessRun r = Player("--headless '" + path + "' --transcript -");
    EXPECT_EQ(r.status, 1);
    auto alerts = kl::test::OfType(kl::test::ParseRecords(r.out), "alert");
    ASSERT_EQ(alerts.size(), 1u) << r.out;
    EXPECT_TRUE(kl::test::Field(alerts[0], "message").starts_with("kestrelite.dat is damaged: ")) << r.out;
}

TEST(PlayerProcess, CommandLine) {
    struct Case {
        std::string args;
        int status;
        std::string start;  // what standard output and standard error begin with
    };
    const std::string usage = "Usage: kestrelite [GAME] [options]\n";
    const Case cases[] = {
        {"--help", 0, usage},
        {"-h", 0, usage},
        {"--version", 0, "kestrelite " KL_VERSION "\n"},
        {"--headless --bogus", 2, "kestrelite: unknown option --bogus\n" + usage},
        {"--headless --events", 2, "kestrelite: option --events needs a value\n" + usage},
        {"--headless a b", 2, "kestrelite: more than one GAME given\n" + usage},
        {"--headless a --transcript", 2, "kestrelite: option --transcript needs a value\n" + usage},
        {"--headless a --events /nonexistent/moves", 2, "kestrelite: cannot read /nonexistent/moves\n"},
    };
    for (const Case& c : cases) {
        ProcessRun r = Player(c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out.substr(0, c.start.size()), c.start) << c.args;
    }
}

// A start-up failure keeps its alert; standard error says where the player
// looked and what it found there.
TEST(PlayerProcess, StartUpFailuresNameThePath) {
    kl::test::TempDir d;
    const std::string notGame = d.write("notes.txt", "Hello, this is a letter and no game at all.\n");
    const std::string empty = d.write("empty/kestrelite.dat", "");
    d.write("folder/readme", "x");
    struct Case {
        std::string arg;
        std::string alert;
        std::string error;  // what standard error holds
    };
    const Case cases[] = {
        {d.path() + "/nothing", "Can't find kestrelite.dat.", "kestrelite: no game at " + d.path() + "/nothing"},
        {d.path() + "/folder", "Can't find kestrelite.dat.", "kestrelite: no game at " + d.path() + "/folder"},
        // One wording for a file that is no game, in the alert and on standard error.
        {notGame, notGame + " is not a Kestrelite game", "kestrelite: " + notGame + " is not a Kestrelite game"},
        {empty, empty + " is not a Kestrelite game", "kestrelite: " + empty + " is not a Kestrelite game"},
    };
    for (const Case& c : cases) {
        ProcessRun r = Player("--headless '" + c.arg + "' --transcript /dev/null", true);
        EXPECT_EQ(r.status, 1) << c.arg;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.arg << ": " << r.out;
        ProcessRun t = Player("--headless '" + c.arg + "' --transcript -");
        auto alerts = kl::test::OfType(kl::test::ParseRecords(t.out), "alert");
        ASSERT_EQ(alerts.size(), 1u) << t.out;
        EXPECT_TRUE(kl::test::Field(alerts[0], "message").starts_with(c.alert)) << t.out;
    }
}

TEST(PlayerProcess, NoGameBesideThePlayerShowsTheUsage) {
    // The build's player has no Resources folder two levels above it.
    ProcessRun r = Player("--headless --transcript /dev/null", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("kestrelite: no game given, and no kestrelite.dat in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Usage: kestrelite [GAME] [options]"), std::string::npos) << r.out;
}

// A good game says nothing of where it was found.
TEST(PlayerProcess, GoodGameSaysNothingOnStandardError) {
    kl::test::TempDir d;
    d.write("Game.app/Contents/Resources/kestrelite.dat", kl::EncodeDataFile(kl::test::SampleGame()));
    ProcessRun r = Player("--headless '" + d.path() + "/Game.app' --transcript /dev/null", true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

// Answers at the head of the events file answer the dialogs of the start,
// headless as in the window: here a prompt of the opening script.
TEST(PlayerProcess, ALeadingAnswerAnswersAPromptOfTheOpeningScript) {
    kl::test::TempDir d;
    kl::DataFile game = kl::test::SampleGame();
    game.globalScripts[0] = "LETS who$\x1ePROMPT$(\"Name?\")";
    d.write("Game.app/Contents/Resources/kestrelite.dat", kl::EncodeDataFile(game));
    d.write("answer.events", "answer text Ann\n");
    ProcessRun r = Player("--headless '" + d.path() + "/Game.app' --events '" + d.path() +
                          "/answer.events' --transcript - --dump-state");
    EXPECT_EQ(r.status, 0) << r.out;
    // The opening script runs twice at the start: the first prompt takes the answer.
    auto prompts = kl::test::OfType(kl::test::ParseRecords(r.out), "prompt");
    ASSERT_EQ(prompts.size(), 2u) << r.out;
    EXPECT_EQ(prompts[0]["answer"], "Ann") << r.out;
    EXPECT_EQ(prompts[0]["defaulted"], false) << r.out;
}

// A game source folder plays as the data file packed from it would; a
// source that cannot be packed names its fault on standard error.
TEST(PlayerProcess, PlaysAGameSourceFolder) {
    const std::string src = std::string(KL_SOURCE_DIR) + "/examples/demo";
    ProcessRun r = Player("--headless '" + src + "' --events '" + src + "/demo.events' --transcript - --dump-state");
    EXPECT_EQ(r.status, 0) << r.out;
    auto records = kl::test::ParseRecords(r.out);
    auto states = kl::test::OfType(records, "state");
    ASSERT_EQ(states.size(), 1u) << r.out;
    EXPECT_EQ(states[0]["settings"]["gamename"], "The Locked Room");
    EXPECT_EQ(states[0]["numvars"]["escaped"], 1) << r.out;

    kl::test::TempDir d;
    d.write("broken/game.json", "{\"cards\": [");
    ProcessRun broken = Player("--headless '" + d.path() + "/broken' --transcript -", true);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("kestrelite: " + d.path() + "/broken: "), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("Can't open kestrelite.dat."), std::string::npos) << broken.out;
}

// --break: before each run of the line, a break record with the statement
// and the variables; the game goes on. The opening script's stop holds for
// its first run too, which the player names "Card 1, Open Event".
TEST(PlayerProcess, BreakRecordsTheLineAndTheVariablesAndGoesOn) {
    kl::test::TempDir d;
    const std::string path = d.write("kestrelite.dat", kl::EncodeDataFile(kl::test::SampleGame()));
    ProcessRun r = Player("--headless '" + path +
                          "' --transcript - --break 'Global Open Game Event:1' --break 'card 1, open card event:1'");
    EXPECT_EQ(r.status, 0) << r.out;
    auto breaks = kl::test::OfType(kl::test::ParseRecords(r.out), "break");
    ASSERT_EQ(breaks.size(), 3u) << r.out;
    EXPECT_EQ(breaks[0]["location"], "Card 1, Open Event");
    EXPECT_EQ(breaks[0]["statement"], "LETN a = 1");
    EXPECT_EQ(breaks[0]["numvars"], kl::Json::object()) << r.out;
    EXPECT_EQ(breaks[1]["location"], "Global Open Game Event");
    EXPECT_EQ(breaks[1]["numvars"]["a"], 1);
    EXPECT_EQ(breaks[2]["location"], "Card 1, Open Card Event");
    EXPECT_EQ(breaks[2]["line"], 1);
    EXPECT_EQ(breaks[2]["statement"], "PRINT \"open\"");
    EXPECT_TRUE(breaks[2].contains("strvars"));
    EXPECT_TRUE(breaks[2].contains("numarrays"));
    for (const char* bad : {"--break 'Card 1'", "--break 'Card 1:0'", "--debug --headless", "--watch --headless"}) {
        ProcessRun u = Player("--headless '" + path + "' " + bad, true);
        EXPECT_EQ(u.status, 2) << bad;
        EXPECT_NE(u.out.find("Usage: kestrelite"), std::string::npos) << bad << ": " << u.out;
    }
}

// --show-areas: the headless screenshot shows the click areas outlined.
TEST(PlayerProcess, ShowAreasOutlinesTheClickAreasInTheScreenshot) {
    kl::test::TempDir d;
    const std::string path = d.write("kestrelite.dat", kl::EncodeDataFile(kl::test::SampleGame()));
    for (bool show : {false, true}) {
        const std::string shot = d.path() + (show ? "/with.png" : "/without.png");
        ProcessRun r = Player("--headless '" + path + "' --screenshot '" + shot + "'" + (show ? " --show-areas" : ""));
        ASSERT_EQ(r.status, 0) << r.out;
        std::ifstream in(shot, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto picture = kl::DecodePng(bytes);
        ASSERT_TRUE(picture) << shot;
        // The sample's click area lies at (20, 10), 30 by 40, in picture coordinates.
        EXPECT_EQ(picture->color(20, 10) == (kl::Color{255, 0, 255}), show);
        EXPECT_EQ(picture->color(49, 49) == (kl::Color{255, 0, 255}), show);
    }
}
