// The save-state play-through that both players are held to: a game is played
// to several points; at each the game is saved (with a state record and a
// screenshot), played on, and loaded again (another record and screenshot).
// The same events without the saves and the play-on make the straight run.
// A player passes when at each point the records and pictures at the save
// and after the load are the same, and when, leaving out what lay between
// each save and its load, its transcript is the straight run's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/Records.h"

namespace kl::test {

struct SavePoint {
    std::string before;   // the events that lead to the point (after the last point)
    std::string playOn;   // the events played between the save and the load
};

struct SavePlay {
    std::string game;     // the game's path
    std::string options;  // more of the command line ("--headless", "--allow-network")
    std::vector<SavePoint> points;
    std::string after;    // the events after the last point
    std::string folder;   // for the events, states and screenshots (emptied)
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void ExpectSameAfterLoadAndAsStraightRun(const SavePlay& play) {
    namespace fs = std::filesystem;
    const fs::path dir = play.folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream saving, straight;
    for (size_t k = 0; k < play.points.size(); ++k) {
        const std::string n = std::to_string(k);
        const std::string state = (dir / ("s" + n + ".kstate")).string();
        saving << play.points[k].before << "\nsavestate " << state << "\nscreenshot " << (dir / ("saved" + n + ".png")).string()
               << "\nstate\n" << play.points[k].playOn << "\nloadstate " << state << "\nscreenshot "
               << (dir / ("loaded" + n + ".png")).string() << "\nstate\n";
        straight << play.points[k].before << "\nstate\n";
    }
    saving << play.after << "\n";
    straight << play.after << "\n";
    std::ofstream(dir / "saving.events") << saving.str();
    std::ofstream(dir / "straight.events") << straight.str();
    auto run = [&](const char* events) {
        // Homes of each run's own: what one run's game writes (a best score) is not the other's.
        const fs::path home = dir / (std::string("home-") + events);
        const ProcessRun r = RunCommand("XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" +
                                            (home / "data").string() + "' " + KL_BINARY_DIR +
                                            "/kestrelite '" + play.game + "' " + play.options + " --events '" +
                                            (dir / events).string() + "' --transcript - --dump-state");
        std::vector<Json> records;
        for (Json& j : ParseRecords(r.out)) {
            j.erase("t");
            records.push_back(std::move(j));
        }
        return records;
    };
    const std::vector<Json> saved = run("saving.events"), plain = run("straight.events");
    // Each save with its state, the play-on, and the load with its state are
    // left out; what remains is the straight run.
    std::vector<Json> kept;
    size_t point = 0;
    for (size_t i = 0; i < saved.size(); ++i) {
        const Json& r = saved[i];
        if (r["type"] != "savestate" || r["action"] != "save") {
            kept.push_back(r);
            continue;
        }
        ASSERT_FALSE(r.contains("refused")) << r;
        ASSERT_LT(i + 1, saved.size());
        ASSERT_EQ(saved[i + 1]["type"], "state") << "point " << point;
        const Json atSave = saved[i + 1];
        size_t j = i + 2;
        while (j < saved.size() && !(saved[j]["type"] == "savestate" && saved[j]["action"] == "load")) ++j;
        ASSERT_LT(j + 1, saved.size()) << "no load after point " << point;
        EXPECT_FALSE(saved[j].contains("refused")) << saved[j];
        ASSERT_EQ(saved[j + 1]["type"], "state");
        EXPECT_EQ(saved[j + 1], atSave) << "point " << point << ": the state after the load";
        const std::string n = std::to_string(point);
        const std::string shotSaved = ReadBytes(dir / ("saved" + n + ".png"));
        EXPECT_FALSE(shotSaved.empty()) << "point " << point;
        EXPECT_TRUE(shotSaved == ReadBytes(dir / ("loaded" + n + ".png")))
            << "point " << point << ": the picture after the load";
        kept.push_back(atSave);  // the straight run's state record of this point
        i = j + 1;
        ++point;
    }
    EXPECT_EQ(point, play.points.size());
    auto types = [](const std::vector<Json>& records) {
        std::string out;
        for (const Json& r : records) out += Field(r, "type") + " ";
        return out;
    };
    EXPECT_EQ(kept.size(), plain.size()) << types(kept) << "\n" << types(plain);
    for (size_t i = 0; i < std::min(kept.size(), plain.size()); ++i)
        ASSERT_EQ(kept[i], plain[i]) << "record " << i << " of " << types(plain);
}

// The examples, each played to two points: the demo through its rooms (cards,
// variables, sprites, the sounds, the field change in each play-on), the chat
// before and after a prompt. The mouse pointer is the player's, not the
// game's: a button under it is drawn lit, so each play-on leaves it on the
// button the save found it on. options: the command line's player
// ("--headless", "--scale 1"); folder: where the files go.
inline std::vector<SavePlay> ExamplePlays(const std::string& options, const std::string& folder) {
    SavePlay demo;
    demo.game = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
    demo.options = options;
    demo.folder = folder + "/demo";
    demo.points = {
        {"button 2\nwait 10\nanswer text Robin\nbutton 1\nwait 30", "button 1\nclick 140 175\nclick 50 230\nwait 60"},
        {"button 1\nclick 140 175\nwait 60\nclick 50 230\nclick 220 170\nwait 60", "menu Hint\nclick 140 175\nwait 30"},
    };
    demo.after = "menu Hint\nclick 140 175\nwait 200\nbutton 2\nwait 60\nclick 300 150\nbutton 3\nwait 10";
    SavePlay chat;
    chat.game = std::string(KL_BINARY_DIR) + "/examples/Chat.app";
    chat.options = options;
    chat.folder = folder + "/chat";
    chat.points = {{"button 3", "button 3\nbutton 3"},
                   {"answer cancel\nbutton 2", "answer cancel\nbutton 1\nbutton 3\nanswer cancel\nbutton 2"}};
    chat.after = "button 3";
    return {demo, chat};
}

}  // namespace kl::test
