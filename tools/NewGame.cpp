/*
 * Builds a small game source in memory, writes it file by file into a new folder, then runs its
 * one test through RunGoldenTests. That test has no transcript yet, so the run records what the
 * player gives as the expected one. The report of that run is held back and shown only on failure.
 */
#include "tools/NewGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "tools/golden/GoldenTests.h"

namespace fs = std::filesystem;

namespace kl::tool {

namespace {

// The files of the skeleton, by path in the folder.
struct SkeletonFile {
    const char* path;
    std::string text;
};

std::string GameJson(const std::string& name) {
    nlohmann::ordered_json j;
    // The ordered JSON type keeps keys in the order they are set, so game.json reads from format
    // down to methods.
    j["format"] = "kestrelite-game-source 1";
    j["settings"] = {{"name", name}, {"about", name + "\rA game made with Kestrelite."}};
    j["globalScripts"] = {{"openGame", "scripts/open-game.txt"}};
    j["cards"] = nlohmann::ordered_json::array({{
        {"text", {"Welcome to " + name + ".", "", "Press Greet.", ""}},
        {"buttons", nlohmann::ordered_json::array({{{"caption", "Greet"}, {"script", "scripts/greet.txt"}}})},
    }});
    j["methods"] = nlohmann::ordered_json::array(
        {{{"name", "Greet"}, {"parameters", "who$"}, {"returnType", 0}, {"script", "methods/greet.txt"}}});
    return j.dump(2) + "\n";
}

}  // namespace

int NewGame(const std::string& dir, const std::string& playerPath, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // The status of the path itself is asked for, not that of a link's target, so a link that
    // leads nowhere also counts as existing.
    if (fs::exists(fs::symlink_status(dir, ec))) {
        err << "kestrelite-tool: " << dir << " exists already\n";
        return 1;
    }
    // A path that ends in a slash has an empty last part: "games/demo" gives "demo", "games/demo/"
    // gives "New game".
    const std::string name = fs::path(dir).filename().string().empty() ? "New game" : fs::path(dir).filename().string();
    const SkeletonFile files[] = {
        {"game.json", GameJson(name)},
        // The game's variables live as long as the game: the opening script sets them.
        {"scripts/open-game.txt", "LETS player$ = \"friend\""},
        {"scripts/greet.txt", "Greet player$"},
        {"methods/greet.txt", "PRINT \"Hello, \" + who$ + \"!\""},
        {"tests/greet.events", "# Press the button once.\nbutton 1\n"},
    };
    for (const auto& f : files) {
        const fs::path p = fs::path(dir) / f.path;
        fs::create_directories(p.parent_path(), ec);
        std::ofstream o(p, std::ios::binary);
        o << f.text;
        // An error from create_directories is not looked at by itself: without the folder the file
        // cannot open, and the stream fails here.
        if (!o) {
            err << "kestrelite-tool: cannot write " << p.string() << "\n";
            return 1;
        }
    }
    std::ostringstream runs;
    const int status = RunGoldenTests({playerPath, dir, (fs::path(dir) / "tests").string(), false}, runs, err);
    if (status != 0) {
        out << runs.str();
        return 1;
    }
    out << "made " << dir << ": play it with `kestrelite " << dir << "`, check it with `kestrelite-tool check " << dir
        << "`, test it with `kestrelite-tool test " << dir << " " << (fs::path(dir) / "tests").string() << "`\n";
    return 0;
}

}  // namespace kl::tool
