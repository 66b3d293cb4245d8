// The demo game played to its end through the player's automation interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct PlayRun {
    int status = -1;
    std::string transcript;
};

PlayRun Play(const std::string& events) {
    std::string dir = KL_BINARY_DIR;
    // One pair of files per test: the tests may run at the same time.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string eventsFile = dir + "/demo_" + name + ".events", out = dir + "/demo_" + name + ".jsonl";
    std::ofstream(eventsFile) << events;
    std::string cmd = dir + "/kestrelite --headless " + dir + "/examples/Demo.app --events " + eventsFile +
                      " --transcript " + out + " --dump-state";
    PlayRun r;
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.transcript = ss.str();
    return r;
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

// The demo is packed by kestrelite-tool, which a build without Qt may lack.
class Demo : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef KL_NO_TOOL
        GTEST_SKIP() << "this build has no kestrelite-tool to pack the demo game";
#endif
    }
};

TEST_F(Demo, DemoEventsPlayTheGameToItsEnd) {
    std::ifstream in(KL_SOURCE_DIR "/examples/demo/demo.events");
    std::stringstream events;
    events << in.rdbuf();
    PlayRun r = Play(events.str());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.transcript, "\"type\":\"card\",\"card\":3}")) << r.transcript;
    EXPECT_TRUE(Has(r.transcript, "Well done, Robin! You are free")) << r.transcript;
    EXPECT_TRUE(Has(r.transcript, "The key fits the door."));  // the Game menu's hint
    EXPECT_TRUE(Has(r.transcript, "\"type\":\"card\",\"card\":5}"));  // the wide view
    EXPECT_TRUE(Has(r.transcript, "\"type\":\"card\",\"card\":6}"));  // the credits
    EXPECT_TRUE(Has(r.transcript, "\"type\":\"sound\",\"action\":\"play\",\"name\":\"Chime\"}"));
    EXPECT_TRUE(Has(r.transcript, "\"type\":\"sound\",\"action\":\"play\",\"name\":\"Knock\"}"));
    EXPECT_FALSE(Has(r.transcript, "\"type\":\"error\""));
}

TEST_F(Demo, TheDoorStaysLockedUntilTheKeyIsFound) {
    PlayRun r = Play("type Kim\nkey return\nclick 140 175\nclick 220 170\n");
    EXPECT_TRUE(Has(r.transcript, "Hello, Kim. The candle will burn for 30 seconds.\\rThe door is locked.\\rThe candle has 30 seconds left."))
        << r.transcript;
    EXPECT_FALSE(Has(r.transcript, "\"type\":\"card\",\"card\":3}"));
}

TEST_F(Demo, TheCandleBurnsDownWhenThePlayerWaits) {
    PlayRun r = Play("key return\nwait 1900\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.transcript, "The candle has gone out.")) << r.transcript;
    EXPECT_TRUE(Has(r.transcript, "\"timer\":{\"mode\":0")) << r.transcript;
}
