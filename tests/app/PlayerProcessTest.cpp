// The player run as a process, headless, from the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "GameFiles.h"
#include "formats/datafile/DataFileWriter.h"

namespace {

struct PlayerRun {
    int status = -1;
    std::string out;
};

PlayerRun Player(const std::string& args) {
    PlayerRun r;
    std::string cmd = std::string(KL_BINARY_DIR) + "/kestrelite " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(PlayerProcess, MissingGame) {
    kl::test::TempDir d;
    PlayerRun r = Player("--headless '" + d.path() + "/nothing' --transcript - --dump-state");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"type\":\"alert\",\"icon\":\"caution\",\"message\":\"Can't find kestrelite.dat.\\n\\n"
                         "Data may be missing or corrupted. This program must now quit.\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"type\":\"quit\",\"status\":1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"type\":\"state\""), std::string::npos) << r.out;
}

TEST(PlayerProcess, GoodGame) {
    kl::test::TempDir d;
    d.write("Game.app/Contents/Resources/kestrelite.dat", kl::EncodeDataFile(kl::test::SampleGame()));
    PlayerRun r = Player("--headless '" + d.path() + "/Game.app' --transcript - --dump-state");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("\"type\":\"alert\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"gamename\":\"Sample\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"cards\":2,\"sprites\":1,\"sounds\":2"), std::string::npos) << r.out;
}

TEST(PlayerProcess, DamagedGame) {
    kl::test::TempDir d;
    std::string bytes = kl::EncodeDataFile(kl::test::SampleGame());
    std::string path = d.write("kestrelite.dat", bytes.substr(0, bytes.size() / 2));
    PlayerRun r = Player("--headless '" + path + "' --transcript -");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("kestrelite.dat is damaged: "), std::string::npos) << r.out;
}
