// Data files built in memory with the writer, and a loader run on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/datafile/DataFile.h"
#include "presentation/Game.h"
#include "formats/datafile/RecordFormat.h"
#include "backends/headless/HeadlessPlatform.h"

namespace kl::test {

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

Settings SampleSettings(int numcards);
// A button or click area with the usual flags and the given caption / script.
std::string Button(const std::string& caption, uint8_t flags = 0x84, uint8_t flags2 = 0x20);
// A small game that uses every kind of record: 2 cards (the first with two
// buttons and a click area), 20 global slots, a sprite, a stored and a
// separate sound, a method and a game menu item.
DataFile SampleGame();
// The sample game's sound "Bell": a sound resource of a tenth of a second.
std::string BellResource();

// The loader run on data file bytes on the headless platform.
struct Loaded {
    explicit Loaded(const std::string& bytes, bool movieSupport = true);
    HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    TempDir dir;
    std::vector<Json> alerts() const { return const_cast<HeadlessPlatform&>(platform).transcript().ofType("alert"); }
    // The alerts' messages, in order.
    std::vector<std::string> alertMessages() const;
    GameWindow& w() const { return *game->window; }
};

}  // namespace kl::test
