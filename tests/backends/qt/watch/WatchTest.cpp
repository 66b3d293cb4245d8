// --watch on Qt (offscreen): the source folder edited by the test while the
// game plays; the game is played again on the card that was showing with
// the variables its scripts still use, and an edit that does not pack or
// brings new findings is not played.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtSourceWatch.h"
#include "events/RuntimeMenu.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "support/TestGame.h"
#include "support/Variables.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

struct Watched : ::testing::Test {
    fs::path dir = fs::path(KL_BINARY_DIR) / "watch-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    int argc = 0;
    std::unique_ptr<QtPlatform> platform;
    std::unique_ptr<Game> game;
    std::vector<SourceReload::Outcome> outcomes;

    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    void SetUp() override {
        fs::remove_all(dir);
        write("game.json", R"({"format": "kestrelite-game-source 1",
  "settings": {"name": "Watched"},
  "globalScripts": {"openGame": "open-game.txt"},
  "cards": [{"text": "one", "buttons": [{"caption": "Go", "script": "go.txt"}]},
            {"text": "two", "scripts": {"open": "two-open.txt"}}]})");
        write("open-game.txt", "LETN lives = 3\nLETN visits = 0");
        write("go.txt", "GOTOCARD 2");
        write("two-open.txt", "LETN visits = visits + 1");
        platform = std::make_unique<QtPlatform>(argc, nullptr);
        game = std::make_unique<Game>(*platform);
        RuntimeMenu::Build(*game);
        App::Open(*game, dir.string());
        ASSERT_TRUE(game->window);
        // The start-up timer's run of the opening scripts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return game->window->timers.ScriptTimer.mode() == 0; }, 5000));
    }
    void TearDown() override {
        game.reset();
        platform.reset();
        fs::remove_all(dir);
    }
    GameWindow& w() { return *game->window; }
    // Waits for the next outcome of the watch.
    bool nextOutcome(size_t n) {
        return QTest::qWaitFor([&] { return outcomes.size() >= n; }, 5000);
    }
};

TEST_F(Watched, AnEditIsPlayedOnTheCardShowingWithTheVariablesStillUsed) {
    w().ExecuteScript(Script("LETN lives = 1\nLETS nickname$ = \"Robin\"\nGOTOCARD 2"), "Test");
    ASSERT_EQ(w().card, 2);
    ASSERT_EQ(NumberVariable(w(), "visits"), 1);
    QtSourceWatch watch(*platform, *game, dir.string());
    watch.onOutcome = [&](const SourceReload::Outcome& o) { outcomes.push_back(o); };
    watch.start();

    write("open-game.txt", "LETN lives = 3\nLETN bonus = 7\nLETN visits = 0");
    write("two-open.txt", "LETN visits = visits + 10");
    ASSERT_TRUE(nextOutcome(1));
    ASSERT_TRUE(outcomes[0].played) << (outcomes[0].findings.empty() ? "" : outcomes[0].findings[0]);
    EXPECT_EQ(w().card, 2);
    EXPECT_EQ(NumberVariable(w(), "lives"), 1);    // kept
    EXPECT_EQ(NumberVariable(w(), "bonus"), 7);    // new, from the opening script
    EXPECT_EQ(NumberVariable(w(), "visits"), 11);  // kept, then the card's new open script
    EXPECT_EQ(TextVariable(w(), "nickname$"), std::nullopt);  // no script uses it
    EXPECT_NE(w().win.title().find("reloaded"), std::string::npos) << w().win.title();

    // An edit that does not pack: told, and the game goes on as it was.
    write("game.json", "{\"format\": ");
    ASSERT_TRUE(nextOutcome(2));
    EXPECT_FALSE(outcomes[1].played);
    EXPECT_FALSE(outcomes[1].findings.empty());
    EXPECT_TRUE(game->Running);
    EXPECT_EQ(w().card, 2);
    EXPECT_EQ(NumberVariable(w(), "lives"), 1);
    EXPECT_NE(w().win.title().find("not played"), std::string::npos) << w().win.title();
}

TEST_F(Watched, AnEditWithANewFindingIsNotPlayedAndTheNextGoodOneIs) {
    QtSourceWatch watch(*platform, *game, dir.string());
    watch.onOutcome = [&](const SourceReload::Outcome& o) { outcomes.push_back(o); };
    watch.start();
    write("go.txt", "GOTOCARD 2\nFROBNICATE 3");
    ASSERT_TRUE(nextOutcome(1));
    EXPECT_FALSE(outcomes[0].played);
    ASSERT_EQ(outcomes[0].findings.size(), 1u);
    EXPECT_NE(outcomes[0].findings[0].find("Card 1, Button 1, line 2"), std::string::npos) << outcomes[0].findings[0];
    write("go.txt", "GOTOCARD 2\nLETN lives = 4");
    ASSERT_TRUE(nextOutcome(2));
    EXPECT_TRUE(outcomes[1].played);
    EXPECT_EQ(w().card, 1);
    EXPECT_EQ(NumberVariable(w(), "lives"), 3);
}

}  // namespace
}  // namespace kl::test
