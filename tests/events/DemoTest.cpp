// The demo game played to its end through the player's automation interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

// The file in which the game keeps its best escape: beside its application,
// as games of old did, which is the game's data folder in the data home the
// test gives the player (config/data).
const char* const kBestEscape = "The Locked Room best escape.txt";
std::string GameFolder(const std::string& config) { return config + "/data/kestrelite/games/The Locked Room"; }
std::string BestEscapeFile(const std::string& config) { return GameFolder(config) + "/" + kBestEscape; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh configuration folder per test, holding the best escape when one is given.
std::string ConfigFolder(const std::string& bestEscape = "") {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string config = std::string(KL_BINARY_DIR) + "/demo_" + name + ".config";
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config + "/kestrelite");
    std::filesystem::create_directories(GameFolder(config));
    if (!bestEscape.empty()) std::ofstream(BestEscapeFile(config), std::ios::binary) << bestEscape;
    return config;
}

// bareName: started from the game's own folder as "kestrelite.dat"; app: the
// application played (the built demo's, unless given).
PlayRun Play(const std::string& events, const std::string& config, bool bareName = false, std::string app = "") {
    std::string dir = KL_BINARY_DIR;
    // One pair of files per test: the tests may run at the same time.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string eventsFile = dir + "/demo_" + name + ".events", out = dir + "/demo_" + name + ".jsonl";
    std::ofstream(eventsFile) << events;
    if (app.empty()) app = dir + "/examples/Demo.app";
    const std::string game = bareName ? "kestrelite.dat" : app;
    std::string cmd = std::string(bareName ? "cd " + dir + "/examples/Demo.app/Contents/Resources && " : "") +
                      "XDG_CONFIG_HOME=" + config + " XDG_DATA_HOME=" + config + "/data " + dir +
                      "/kestrelite --headless '" + game + "' --events " +
                      eventsFile + " --transcript " + out + " --dump-state";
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

std::string FieldText(const PlayRun& r) { return Field(r.state()["field"], "text"); }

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
    const std::string config = ConfigFolder();
    PlayRun r = Play(events.str(), config);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.hasCard(3)) << r.transcript;
    const std::string text = FieldText(r);
    EXPECT_NE(text.find("Well done, Robin! You are free"), std::string::npos) << r.transcript;
    EXPECT_TRUE(r.alerted("The key fits the door."));  // the Game menu's hint
    EXPECT_TRUE(r.hasCard(5));  // the wide view
    EXPECT_TRUE(r.hasCard(6));  // the credits
    EXPECT_TRUE(r.hasSound("play", "Chime"));
    EXPECT_TRUE(r.hasSound("play", "Knock"));
    EXPECT_TRUE(OfType(r.records, "error").empty());

    // The name is asked in a prompt and answered.
    auto prompts = OfType(r.records, "prompt");
    ASSERT_EQ(prompts.size(), 1u) << r.transcript;
    EXPECT_EQ(Field(prompts[0], "title"), "Question");
    EXPECT_EQ(Field(prompts[0], "message"), "You get up slowly. What is your name?");
    EXPECT_EQ(prompts[0]["limit"], 24);
    EXPECT_EQ(prompts[0]["numbers"], false);
    EXPECT_EQ(Field(prompts[0], "answer"), "Robin");
    EXPECT_EQ(prompts[0]["defaulted"], false);

    // The rules, from the first card's button and again from the Help menu.
    auto rules = OfType(r.records, "textwindow");
    ASSERT_EQ(rules.size(), 2u) << r.transcript;
    for (const Json& tw : rules) {
        EXPECT_EQ(Field(tw, "title"), "How to play The Locked Room");
        EXPECT_EQ(Field(tw, "text").rfind("You wake up shut in a dim room.", 0), 0u) << Field(tw, "text");
        EXPECT_NE(Field(tw, "text").find("\r\rClick what you see"), std::string::npos) << Field(tw, "text");
        EXPECT_EQ(tw["width"], 440);
        EXPECT_EQ(tw["height"], 300);
    }
    EXPECT_EQ(r.state()["textwindow"]["open"], true);

    // The door film: put over the picture without a controller, played, and
    // taken away when the player leaves the card for the view.
    auto movies = OfType(r.records, "movie");
    ASSERT_EQ(movies.size(), 3u) << kl::test::Lines(movies);
    const char* actions[] = {"load", "play", "kill"};
    for (size_t i = 0; i < movies.size(); ++i) {
        EXPECT_EQ(Field(movies[i], "action"), actions[i]);
        EXPECT_EQ(Field(movies[i], "name"), "door.mov");
        EXPECT_EQ(movies[i]["left"], 79);
        EXPECT_EQ(movies[i]["top"], 77);
    }

    // The escape is the first one: written down, name and seconds, a line each.
    const size_t at = text.find("You are free, with ") + 19;
    const std::string seconds = text.substr(at, text.find(' ', at) - at);
    EXPECT_EQ(ReadFile(BestEscapeFile(config)), "Robin\r" + seconds + "\r");
}

// Started as "kestrelite --headless kestrelite.dat" from its own folder, the
// game's folder is still where the data file lies: its chime and its film
// beside it play.
TEST_F(Demo, ABareDataFileNameFromTheGamesFolderPlaysItsOwnSoundsAndFilm) {
    std::ifstream in(KL_SOURCE_DIR "/examples/demo/demo.events");
    std::stringstream events;
    events << in.rdbuf();
    PlayRun r = Play(events.str(), ConfigFolder(), true);
    EXPECT_EQ(r.status, 0) << r.transcript;
    EXPECT_TRUE(OfType(r.records, "error").empty()) << r.transcript;
    EXPECT_TRUE(r.hasSound("play", "Chime")) << r.transcript;
    if (std::filesystem::exists(std::string(KL_BINARY_DIR) + "/examples/door.mov")) {
        EXPECT_EQ(OfType(r.records, "movie").size(), 3u) << r.transcript;
    }
}

TEST_F(Demo, AnEarlierBestEscapeIsGreetedAtTheStart) {
    PlayRun r = Play("wait 5\n", ConfigFolder("Ada\r29\r"));
    EXPECT_NE(FieldText(r).find("The best escape so far: Ada, with 29 seconds of candle to spare."), std::string::npos)
        << r.transcript;
}

// A best escape an older player wrote beside the application is read there
// (the folder is the game's own, and the file was there when the game first
// ran under this player); the next, faster escape is written into the game's
// data folder, and the old file stays as it was.
TEST_F(Demo, ABestEscapeKeptBesideTheApplicationKeepsWorking) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KL_BINARY_DIR) / "demo_old_install";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(KL_BINARY_DIR) / "examples/Demo.app", folder / "Demo.app", fs::copy_options::recursive);
    std::ofstream(folder / kBestEscape, std::ios::binary) << "Ada\r20\r";
    const std::string config = ConfigFolder();
    PlayRun r = Play("answer cancel\nbutton 1\nclick 50 230\nclick 140 175\n", config, false,
                     (folder / "Demo.app").string());
    EXPECT_NE(r.transcript.find("The best escape so far: Ada, with 20 seconds"), std::string::npos) << r.transcript;
    EXPECT_NE(FieldText(r).find("No one has escaped faster"), std::string::npos) << r.transcript;
    EXPECT_EQ(ReadFile(BestEscapeFile(config)), "stranger\r30\r");
    EXPECT_EQ(ReadFile((folder / kBestEscape).string()), "Ada\r20\r");
    // The next start reads the game's own, newer file.
    PlayRun again = Play("wait 5\n", config, false, (folder / "Demo.app").string());
    EXPECT_NE(FieldText(again).find("The best escape so far: stranger, with 30 seconds"), std::string::npos)
        << again.transcript;
    fs::remove_all(folder);
}

// A cancelled prompt keeps the player a stranger, who escapes at once or
// after waiting three seconds: only a faster escape replaces the best one.
TEST_F(Demo, OnlyAFasterEscapeReplacesTheBestOne) {
    struct Case {
        const char* earlier;
        const char* wait;
        const char* message;
        const char* afterwards;
    } cases[] = {
        {"Ada\r29\r", "wait 200\n", "The fastest escape is still Ada's, with 29 seconds to spare.", "Ada\r29\r"},
        {"Ada\r20\r", "", "No one has escaped faster: your escape is written down for next time.", "stranger\r30\r"},
    };
    for (const Case& c : cases) {
        const std::string config = ConfigFolder(c.earlier);
        PlayRun r = Play(std::string("answer cancel\nbutton 1\n") + c.wait + "click 50 230\nclick 140 175\n", config);
        ASSERT_TRUE(r.hasCard(3)) << r.transcript;
        EXPECT_EQ(OfType(r.records, "prompt").at(0)["cancelled"], true);
        EXPECT_NE(FieldText(r).find("Well done, stranger!"), std::string::npos) << r.transcript;
        EXPECT_NE(FieldText(r).find(c.message), std::string::npos) << r.transcript;
        EXPECT_EQ(ReadFile(BestEscapeFile(config)), c.afterwards);
    }
}

TEST_F(Demo, TheDoorStaysLockedUntilTheKeyIsFound) {
    PlayRun r = Play("answer text Kim\nbutton 1\nclick 140 175\nclick 220 170\n", ConfigFolder());
    EXPECT_NE(FieldText(r).find("Hello, Kim. The candle will burn for 30 seconds.\rThe door is locked.\rThe candle has 30 seconds left."),
              std::string::npos)
        << r.transcript;
    EXPECT_FALSE(r.hasCard(3));
}

TEST_F(Demo, TheCandleBurnsDownWhenThePlayerWaits) {
    const std::string config = ConfigFolder();
    PlayRun r = Play("button 1\nwait 1900\n", config);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(FieldText(r).find("The candle has gone out."), std::string::npos) << r.transcript;
    EXPECT_EQ(r.state()["timer"]["mode"], 0) << r.transcript;
    EXPECT_FALSE(std::filesystem::exists(BestEscapeFile(config)));  // no escape, nothing written
}
