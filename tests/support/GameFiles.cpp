/*
 * Builds game data files in memory and loads them for the tests. SampleGame runs each part through
 * its own encoder and collects the results in a DataFile. Loaded starts from finished bytes
 * instead: it writes them into its own TempDir and has App::Open read that file into a Game on the
 * headless platform.
 */
#include "support/GameFiles.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/App.h"
#include "formats/pict/Pict.h"
#include "formats/snd/SoundResource.h"
#include "presentation/GameWindow.h"
#include "formats/datafile/DataFileWriter.h"

namespace fs = std::filesystem;

namespace kl::test {

std::string BellResource() {
    PcmSound bell;
    bell.sampleRate = 11025;
    bell.samples.assign(1103, 0);  // a tenth of a second
    return EncodeSndResource(bell);
}

TempDir::TempDir() {
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process: the second one made by process 4321 ends in "4321-1".
    static std::atomic<int> counter{0};
    path_ = (fs::temp_directory_path() /
             ("kl-app-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                .string();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // a caller opens the returned path.
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p.string();
}

Settings SampleSettings(int numcards) {
    Settings s;
    s.numcards = numcards;
    s.thegamename = "Sample";
    s.Centered = true;
    s.AboutTXT = "About";
    s.WindowSize = 1;
    s.begincard = 1;
    s.HasGameMenu = true;
    s.GameMenuName = "Game";
    return s;
}

std::string Button(const std::string& caption, uint8_t flags, uint8_t flags2) {
    ButtonRecord b;
    b.flags = flags;
    b.caption = caption;
    b.flags2 = flags2;
    b.script = "BEEP";
    return EncodeButtonRecord(b);
}

DataFile SampleGame() {
    DataFile f;
    // The 2 must match the number of cards pushed below; nothing here derives it from f.cards.
    f.settings = EncodeSettings(SampleSettings(2));
    f.globalScripts.assign(20, "");
    // The literal is split because "\x1e1" would be read as one longer hex escape.
    f.globalScripts[0] = "LETN a\x1e" "1";
    f.globalScripts[19] = "BEEP";
    Picture pic(2, 2);
    pic.setPixel(1, 1, 0x123456);
    f.sprites.push_back({"Ball", EncodePict(pic), EncodePict(Picture(2, 2))});
    f.sounds.push_back({"Bell", BellResource(), ""});
    f.sounds.push_back({"Theme", "", "theme.mov"});

    CardRecord c;
    c.flags = 0x0C;
    c.text = "Hello\rworld";
    // The length is needed: without it the string would stop at the first zero byte and be empty.
    c.styl = std::string("\x00\x00", 2);
    c.scripts.assign(16, "");
    c.scripts[0] = "PRINT \"open\"";
    c.picture = EncodePict(pic);
    c.bgColor = {10, 20, 30};
    c.buttons = {Button("One"), Button("Two")};
    ClickAreaRecord a;
    a.flags = 0x80;
    a.script = "BEEP";
    a.sound = "Bell";
    a.top = 10;
    a.left = 20;
    a.width = 30;
    a.height = 40;
    c.clickAreas = {EncodeClickAreaRecord(a)};
    c.soundFlags = 0x80;
    c.sound = "Bell";
    f.cards.push_back(EncodeCardRecord(c));
    CardRecord c2;
    c2.scripts.assign(16, "");
    f.cards.push_back(EncodeCardRecord(c2));

    f.methods.push_back({"Greet", "who$", 0, "BEEP"});
    f.menuItems.push_back({"Hello", "H", "BEEP"});
    return f;
}

Loaded::Loaded(const std::string& bytes, bool movieSupport) : game(std::make_unique<Game>(platform)) {
    // Set before App::Open, so that loading already runs with the chosen movie support.
    platform.setMovieSupport(movieSupport);
    App::Open(*game, dir.write("kestrelite.dat", bytes));
}

}  // namespace kl::test

namespace kl::test {

std::vector<std::string> Loaded::alertMessages() const {
    std::vector<std::string> out;
    for (const Json& a : alerts()) out.push_back(a.value("message", ""));
    return out;
}

}  // namespace kl::test
