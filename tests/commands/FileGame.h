// A game whose application folder is a fresh folder of the build tree, with
// its own preferences folder, for the file commands' tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "files/FileSlots.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

namespace kl::test {

// The fixture's folders, made before the game: its temporary folder too, so
// that "outside" stays outside wherever the build tree lies (even under /tmp).
struct FileFixtureFolders {
    explicit FileFixtureFolders(const std::string& base) {
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base + "/tmp");
        std::filesystem::create_directories(base + "/home");
        setenv("HOME", (base + "/home").c_str(), 1);  // a throw-away home folder
        setenv("TMPDIR", (base + "/tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    }
};

struct FileGame : FileFixtureFolders, TestGame {
    // name: a folder of its own under the build tree.
    explicit FileGame(const std::string& name)
        : FileFixtureFolders(std::string(KL_BINARY_DIR) + "/file_fixtures/" + name),
          base(std::string(KL_BINARY_DIR) + "/file_fixtures/" + name),
          app(base + "/app"),
          own(base + "/data/kestrelite/games/game") {
        std::filesystem::create_directories(app);
        std::filesystem::create_directories(own);
        std::filesystem::create_directories(base + "/outside");
        w().RootFolder = app;
        w().Files.access.note = [this](const std::string& text) { notes.push_back(text); };
    }
    std::string base, app;
    std::string own;  // the game's data folder, where its paths beside the application lead
    std::vector<std::string> notes;  // the notes about refused paths

    std::string outside() const { return base + "/outside"; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    // Evaluates a string expression, and a numeric one.
    std::string text(const std::string& expression) { return w().ProcessString(expression); }
    double number(const std::string& expression) { return w().Math(expression); }
    // The only error as "location | statement | message", or "" when none.
    std::string error() const {
        if (observer.errors.empty()) return "";
        const auto& e = observer.errors.back();
        return e.location + " | " + e.statement + " | " + e.message;
    }
};

// A quoted script literal of a path.
inline std::string Q(const std::string& s) { return "\"" + s + "\""; }

}  // namespace kl::test
