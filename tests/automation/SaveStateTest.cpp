// Save states: what is put back is what was saved (the state record and the
// picture), a game goes on from it as it would have, and a state that does
// not fit is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/SaveState.h"
#include "automation/Screenshot.h"
#include "automation/StateDump.h"
#include "events/Support.h"
#include "presentation/Sprite.h"
#include "support/Process.h"
#include "support/Records.h"
#include "support/SaveStatePlay.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

// A game with a sprite library, two cards with buttons and a styled text,
// played to a state that touches most of what a state holds.
struct StateGame : EventGame {
    StateGame() : EventGame(2) {
        auto ball = std::make_shared<KLSprite>();
        ball->Name = "Ball";
        ball->MyPicture = std::make_shared<Picture>(8, 6);
        ball->MyPicture->fill({0, 0, 8, 6}, Color{200, 10, 10});
        ball->TimeToDraw = true;
        w().sprites.Sprites.push_back(ball);
        for (int c = 1; c <= 2; ++c) {
            card(c).NumButtons = 2;
            card(c).Buttons[1]->Caption = "One";
            card(c).Buttons[2]->Caption = "Two";
            card(c).Text = "Card " + std::to_string(c);
        }
        w().ChangeCard(1);
    }
    void play(const std::string& script) { ASSERT_EQ((run(script, "Card 1, Button 1"), lastError()), "") << script; }
    Json state() {
        Json j = DumpState(game);
        j.erase("t");
        return j;
    }
    Picture picture() { return PictureArea(platform.window(), game); }
};

const char* const kPlay =
    "LETN score = 7.25\nLETS name$ = \"Robin\"\nDIM board(3)\nLETN board(2) = -4\n"
    "CREATESPRITE 3 | \"Ball\"\nMOVESPRITE 3 | 40 | 50\nXSCALESPRITE 3 | 200\nXFLIPSPRITE 3 | 1\n"
    "GOTOCARD 2\nSETFIELDBOLD 1\nPRINT \"bold line\"\nSETBUTTONCAPTION 2 | \"Renamed\"\nSETBUTTONENABLED 1 | 0\n"
    "SETWINDOWTITLE \"Saved here\"\nON TIMER 30\nLETN ticks = ticks + 1\nEND TIMER\n"
    "LETN roll = RANDOM(1000)";

TEST(SaveState, PutsBackWhatWasSavedAndGoesOnAsItWouldHave) {
    StateGame g;
    g.play(kPlay);
    const Json saved = CaptureSaveState(g.game);
    const Json before = g.state();
    const Picture shown = g.picture();
    // The game plays on: other cards, variables, sprites, field, buttons.
    g.play("GOTOCARD 1\nRESET\nKILLSPRITE 3\nCLEAR\nPRINT \"later\"\nSETWINDOWTITLE \"Later\"\nSTOPTIMER");
    ASSERT_NE(g.state(), before);

    std::string notice;
    ASSERT_EQ(RestoreSaveState(g.game, saved, notice), "");
    EXPECT_EQ(g.state(), before);
    EXPECT_TRUE(g.picture() == shown);
    // The random numbers go on from where they were, as they would have.
    StateGame same;
    same.play(kPlay);
    g.play("LETN next = RANDOM(1000000)");
    same.play("LETN next = RANDOM(1000000)");
    EXPECT_EQ(g.num("next"), same.num("next"));
    // Through a file, the same.
    const fs::path file = fs::path(KL_BINARY_DIR) / "savestate_fixtures" / "one.json";
    fs::create_directories(file.parent_path());
    ASSERT_EQ(SaveStateFile(g.game, file.string()), "");
    const Json again = g.state();
    g.play("GOTOCARD 1");
    ASSERT_EQ(LoadStateFile(g.game, file.string(), notice), "");
    EXPECT_EQ(g.state(), again);
}

TEST(SaveState, AStateThatDoesNotFitIsRefusedWholeAndNamesWhy) {
    StateGame g;
    g.play(kPlay);
    const Json good = CaptureSaveState(g.game);
    g.play("GOTOCARD 1\nLETN score = 1");
    const Json now = g.state();
    auto with = [&](const char* key, Json value) {
        Json j = good;
        j[key] = std::move(value);
        return j;
    };
    Json damaged = good;
    damaged["state"]["sprites"][0]["library"] = 99;  // no such sprite in the library
    Json badArray = good;
    badArray["state"]["numarrays"][0][1][1] = "many";
    const struct {
        const char* what;
        Json state;
        const char* reason;  // the start of the refusal
    } rows[] = {
        {"another game", [&] { Json j = good; j["game"]["fingerprint"] = "0123456789abcdef"; return j; }(),
         "the save state is of another game"},
        {"a newer player", with("version", kSaveStateVersion + 1), "the save state is of a newer version"},
        {"not a state", Json{{"format", "something else"}}, "the file is not a save state"},
        {"a sprite not in the library", damaged, "the save state is damaged: a sprite slot"},
        {"an array element that is not a number", badArray, "the save state is damaged: an array element"},
    };
    for (const auto& r : rows) {
        std::string notice;
        const std::string refused = RestoreSaveState(g.game, r.state, notice);
        EXPECT_EQ(refused.rfind(r.reason, 0), 0u) << r.what << ": " << refused;
        EXPECT_EQ(g.state(), now) << r.what;  // nothing was put back
    }
    // A file cut short is no JSON at all.
    const fs::path file = fs::path(KL_BINARY_DIR) / "savestate_fixtures" / "cut.json";
    fs::create_directories(file.parent_path());
    const std::string text = good.dump();
    std::ofstream(file, std::ios::binary) << text.substr(0, text.size() / 2);
    std::string notice;
    EXPECT_EQ(LoadStateFile(g.game, file.string(), notice).rfind("the save state is damaged", 0), 0u);
    EXPECT_EQ(g.state(), now);
}

// A save asked for while a script runs (the events file's line comes during
// a WAIT) is taken when the run has ended.
TEST(SaveState, ASaveAskedDuringARunIsTakenAtItsEnd) {
    StateGame g;
    g.card(1).Buttons[1]->Script = Script("LETN step = 1\nWAIT 30\nLETN step = 2");
    const fs::path file = fs::path(KL_BINARY_DIR) / "savestate_fixtures" / "during-run.json";
    fs::create_directories(file.parent_path());
    fs::remove(file);
    int steps = -1;
    g.player.setSaveStates(
        [&](const std::string& f) {
            steps = int(g.num("step").value_or(-1));
            return SaveStateFile(g.game, f);
        },
        nullptr);
    g.events("button 1\nsavestate " + file.string());
    EXPECT_EQ(steps, 2);
    std::ifstream in(file);
    const Json saved = Json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved["state"]["numvars"].dump().find("[\"step\",2.0]") != std::string::npos) << saved["state"]["numvars"];
}

// The demo played headless: saved, played on, loaded, then played on as a
// run that never saved; from the load on the two transcripts are the same.
TEST(SaveState, TheDemoGoesOnFromALoadedStateAsARunThatNeverSaved) {
    const fs::path dir = fs::path(KL_BINARY_DIR) / "savestate_fixtures" / "demo";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string start = "answer text Robin\nbutton 1\nwait 30\n";
    const std::string after = "click 135 150\nmenu Hint\nstate\n";
    std::ofstream(dir / "saving.events") << start << "savestate " << (dir / "s.json").string()
                                         << "\nclick 200 60\nwait 5\nbutton 1\nloadstate " << (dir / "s.json").string()
                                         << "\n" << after;
    std::ofstream(dir / "straight.events") << start << after;
    auto play = [&](const char* events) {
        return RunCommand("XDG_CONFIG_HOME='" + (dir / "config").string() + "' " + std::string(KL_BINARY_DIR) +
                          "/kestrelite --headless " + KL_BINARY_DIR + "/examples/Demo.app --events '" +
                          (dir / events).string() + "' --transcript - --dump-state");
    };
    auto saving = ParseRecords(play("saving.events").out), straight = ParseRecords(play("straight.events").out);
    auto from = [](const std::vector<Json>& records, size_t first) {
        std::vector<Json> out;
        for (size_t i = first; i < records.size(); ++i) {
            Json r = records[i];
            r.erase("t");
            out.push_back(r);
        }
        return out;
    };
    size_t loaded = 0;
    while (loaded < saving.size() && !(saving[loaded]["type"] == "savestate" && saving[loaded]["action"] == "load"))
        ++loaded;
    ASSERT_LT(loaded, saving.size()) << "no load in the transcript";
    EXPECT_FALSE(saving[loaded].contains("refused")) << saving[loaded];
    size_t saved = 0;
    while (saved < saving.size() && saving[saved]["type"] != "savestate") ++saved;
    ASSERT_GT(from(straight, saved).size(), 3u);  // the hint, the state, the quit
    EXPECT_EQ(from(saving, loaded + 1), from(straight, saved));
}

#ifndef KL_NO_TOOL
// The demo and the chat example, headless: saved at several points, played
// on, loaded; the same record and picture as at the save, and from there on
// the transcript of a run that never saved.
TEST(SaveState, TheExamplesGoOnFromEachLoadedStateAsARunThatNeverSaved) {
    for (const SavePlay& play : ExamplePlays("--headless", std::string(KL_BINARY_DIR) + "/savestate_fixtures/play"))
        ExpectSameAfterLoadAndAsStraightRun(play);
}

// What a state cannot carry over is closed at the load, and the notice names
// it: the chat's listening socket ends as if its peer had gone (the game's
// socket error script runs with Error 102).
TEST(SaveState, ALoadClosesTheSocketsAndNamesThem) {
    const fs::path dir = fs::path(KL_BINARY_DIR) / "savestate_fixtures" / "chat-socket";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string state = (dir / "s.kstate").string();
    std::ofstream(dir / "e.events") << "button 3\nsavestate " << state << "\nanswer text 0\nbutton 1\nloadstate " << state
                                    << "\nwait 10\n";
    const ProcessRun r = RunCommand("XDG_CONFIG_HOME='" + (dir / "config").string() + "' " + KL_BINARY_DIR +
                                    "/kestrelite --headless " + KL_BINARY_DIR + "/examples/Chat.app --events '" +
                                    (dir / "e.events").string() + "' --transcript - --dump-state");
    const auto records = ParseRecords(r.out);
    const auto loads = OfType(records, "savestate");
    ASSERT_EQ(loads.size(), 2u) << r.out;
    EXPECT_EQ(Field(loads[1], "notice"), "closed socket 1") << loads[1];
    bool ended = false;
    for (const Json& s : OfType(records, "socket"))
        if (Field(s, "action") == "error" && s.value("code", 0) == 102) ended = true;
    EXPECT_TRUE(ended) << r.out;
    EXPECT_NE(OfType(records, "state").back()["field"].value("text", std::string()).find("The connection ended (error 102)."), std::string::npos)
        << OfType(records, "state").back();
}
#endif

}  // namespace
}  // namespace kl::test
