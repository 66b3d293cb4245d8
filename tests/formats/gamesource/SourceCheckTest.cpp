// What pack would pass over in silence in a game.json is named with its place
// in the file; the project's own game sources give nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/gamesource/SourceCheck.h"

namespace fs = std::filesystem;
using namespace kl;

namespace {

// The process id keeps runs going on at the same time apart, but two Folders alive in one process
// would share a path, and the first destroyed would empty the other. Each test holds just one,
// removed even when an ASSERT leaves the test early.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("kl-source-check-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the checker opens it. Binary mode keeps the line ends inside the PNG
        // signature as they are.
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    fs::path path;
};

// A PNG header declaring width x height (the checker reads no further).
std::string PngHeader(uint32_t width, uint32_t height) {
    auto big = [](uint32_t v) {
        // High byte first, as PNG stores its numbers: 400 is 0x190 and becomes 00 00 01 90.
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + big(13) + "IHDR" + big(width) + big(height) + std::string(5, '\0');
}

}  // namespace

TEST(SourceCheck, WhatPackPassesOverIsNamedWithItsPlace) {
    Folder f;
    f.Write("big.png", PngHeader(400, 350));
    f.Write("wide.png", PngHeader(540, 291));
    // Some entries must stay silent: the 540 x 291 picture beside widePicture, "fanfare" matching
    // "Fanfare" despite its case, goToCard 0, and a sound file that is not in the folder.
    f.Write("game.json", R"({
      "format": "kestrelite-game-source 1",
      "settings": {"name": "t", "startcard": 2},
      "sounds": [{"name": "Fanfare", "file": "fanfare.mov"}],
      "cards": [
        {"picture": "big.png", "buttons": [{"caption": "Go", "gotoCard": 2}, {"caption": "Far", "goToCard": 3}]},
        {"picture": "wide.png", "widePicture": true, "sound": "fanfare",
         "clickAreas": [{"left": 1, "top": 1, "width": 5, "height": 5, "sound": "Fanfar", "goToCard": 0}]}
      ]
    })");
    const std::pair<const char*, const char*> expected[] = {
        {"settings.startcard", "unknown key \"startcard\"; did you mean startCard?"},
        {"cards[0].picture", "the picture is 400 x 350, larger than the picture area of 267 x 291"},
        {"cards[0].buttons[0].gotoCard", "unknown key \"gotoCard\"; did you mean goToCard?"},
        {"cards[0].buttons[1].goToCard", "card 3 does not exist: the game has 2 cards"},
        {"cards[1].clickAreas[0].sound", "no sound of the game is named \"Fanfar\"; did you mean Fanfare?"},
    };
    const auto notes = source::CheckSource(f.path.string());
    std::string all;
    for (const auto& n : notes) all += n.path + ": " + n.message + "\n";
    // The loop indexes expected by the number of notes, so a sixth note would read past its five
    // entries. The notes must also come in this order.
    ASSERT_EQ(notes.size(), std::size(expected)) << all;
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].path, expected[i].first) << all;
        EXPECT_NE(notes[i].message.find(expected[i].second), std::string::npos) << all;
    }
}

TEST(SourceCheck, TheProjectsGamesAndABrokenFileGiveWhatTheyShould) {
    for (const char* game : {"/examples/demo", "/examples/chat"}) {
        const auto notes = source::CheckSource(std::string(KL_SOURCE_DIR) + game);
        EXPECT_TRUE(notes.empty()) << game << ": " << (notes.empty() ? "" : notes[0].path + ": " + notes[0].message);
    }
    Folder f;
    f.Write("game.json", "{\"cards\": [");
    const auto notes = source::CheckSource(f.path.string());
    ASSERT_EQ(notes.size(), 1u);
    // A match at position 0 asks for a prefix, so the reason after it may vary.
    EXPECT_EQ(notes[0].message.rfind("game.json cannot be read: ", 0), 0u) << notes[0].message;
}
