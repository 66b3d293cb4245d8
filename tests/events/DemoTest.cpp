// The demo game played to its end through the player's automation interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Records.h"

using kl::Json;
using kl::test::Field;
using kl::test::OfType;

namespace {

struct PlayRun {
    int status = -1;
    std::string transcript;
    std::vector<Json> records;
    bool hasCard(int card) const {
        for (const Json& r : OfType(records, "card"))
            if (r["card"] == card) return true;
        return false;
    }
    bool hasSound(const std::string& action, const std::string& name) const {
        for (const Json& r : OfType(records, "sound"))
            if (Field(r, "action") == action && Field(r, "name") == name) return true;
        return false;
    }
    // An alert whose message holds the text.
    bool alerted(const std::string& text) const {
        for (const Json& r : OfType(records, "alert"))
            if (Field(r, "message").find(text) != std::string::npos) return true;
        return false;
    }
    Json state() const { return OfType(records, "state").at(0); }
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
    r.records = kl::test::ParseRecords(r.transcript);
    return r;
}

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
    EXPECT_TRUE(r.hasCard(3)) << r.transcript;
    EXPECT_NE(Field(r.state()["field"], "text").find("Well done, Robin! You are free"), std::string::npos)
        << r.transcript;
    EXPECT_TRUE(r.alerted("The key fits the door."));  // the Game menu's hint
    EXPECT_TRUE(r.hasCard(5));  // the wide view
    EXPECT_TRUE(r.hasCard(6));  // the credits
    EXPECT_TRUE(r.hasSound("play", "Chime"));
    EXPECT_TRUE(r.hasSound("play", "Knock"));
    EXPECT_TRUE(OfType(r.records, "error").empty());
}

TEST_F(Demo, TheDoorStaysLockedUntilTheKeyIsFound) {
    PlayRun r = Play("type Kim\nkey return\nclick 140 175\nclick 220 170\n");
    EXPECT_NE(Field(r.state()["field"], "text")
                  .find("Hello, Kim. The candle will burn for 30 seconds.\rThe door is locked.\rThe candle has 30 seconds left."),
              std::string::npos)
        << r.transcript;
    EXPECT_FALSE(r.hasCard(3));
}

TEST_F(Demo, TheCandleBurnsDownWhenThePlayerWaits) {
    PlayRun r = Play("key return\nwait 1900\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(Field(r.state()["field"], "text").find("The candle has gone out."), std::string::npos) << r.transcript;
    EXPECT_EQ(r.state()["timer"]["mode"], 0) << r.transcript;
}
