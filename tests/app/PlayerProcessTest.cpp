// The player run as a process, headless, from the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "GameFiles.h"
#include "formats/datafile/DataFileWriter.h"
#include "support/Records.h"

namespace {

// The status stays -1 when the process could not be started or did not exit normally, which
// matches neither 0 nor 1 in the tests.
struct PlayerRun {
    int status = -1;
    std::string out;
};

// The arguments go through a shell, so callers put paths in single quotes. Standard error is
// dropped, which leaves just the transcript in out, ready to be parsed as records.
PlayerRun Player(const std::string& args) {
    PlayerRun r;
    std::string cmd = std::string(KL_BINARY_DIR) + "/kestrelite " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the process and gives a wait status, not the exit code, so it has to be
    // unpacked. The output is read to its end first, so the player cannot be stopped by a closed
    // pipe.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

// A failed start still writes a complete transcript: one alert, one quit with the same status as
// the process, and the state record that was asked for.
TEST(PlayerProcess, MissingGame) {
    kl::test::TempDir d;
    PlayerRun r = Player("--headless '" + d.path() + "/nothing' --transcript - --dump-state");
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
    PlayerRun r = Player("--headless '" + d.path() + "/Game.app' --transcript - --dump-state");
    EXPECT_EQ(r.status, 0) << r.out;
    auto records = kl::test::ParseRecords(r.out);
    EXPECT_TRUE(kl::test::OfType(records, "alert").empty()) << r.out;
    auto states = kl::test::OfType(records, "state");
    ASSERT_EQ(states.size(), 1u) << r.out;
    EXPECT_EQ(states[0]["settings"]["gamename"], "Sample");
    // The state counts real cards: 2 here, where the loaded Cards list has 3 entries because of
    // slot 0.
    EXPECT_EQ(states[0]["cards"], 2);
    EXPECT_EQ(states[0]["sprites"], 1);
    EXPECT_EQ(states[0]["sounds"], 2);
}

TEST(PlayerProcess, DamagedGame) {
    kl::test::TempDir d;
    std::string bytes = kl::EncodeDataFile(kl::test::SampleGame());
    // Half of the sample still includes the whole settings record, so the alert calls the file
    // damaged and not "not a Kestrelite game". The file is passed directly, without a bundle
    // around it.
    std::string path = d.write("kestrelite.dat", bytes.substr(0, bytes.size() / 2));
    PlayerRun r = Player("--headless '" + path + "' --transcript -");
    EXPECT_EQ(r.status, 1);
    auto alerts = kl::test::OfType(kl::test::ParseRecords(r.out), "alert");
    ASSERT_EQ(alerts.size(), 1u) << r.out;
    EXPECT_TRUE(kl::test::Field(alerts[0], "message").starts_with("kestrelite.dat is damaged: ")) << r.out;
}
