/*
 * Builds data files from the sample game, opens them on a headless platform and checks the
 * resulting game, or the alert and exit status when it cannot start. Most tests change a DataFile,
 * encode it and hand the bytes to test::Loaded, then read its game, platform and alerts. Tests
 * that need a path of their own, such as a missing file or a pipe, call App::Open on their own
 * Game instead. The search for the data file is tested apart through App::FindDataFile, which
 * needs no loaded game.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/GameFiles.h"
#include "app/App.h"
#include "formats/datafile/DataFileWriter.h"
#include "media/Sound.h"
#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/Method.h"
#include "shell/Config.h"

using namespace kl;
using namespace std::string_literals;

namespace {
const char* const kDetail = "Data may be missing or corrupted. This program must now quit.";

// Compares whole alerts, with message and detail joined by a blank line, so extra or missing text
// on either side fails. Other alerts may be present too; a test that allows just one must check
// the count itself.
bool HasAlert(const test::Loaded& l, const std::string& message, const std::string& detail) {
    for (const std::string& m : l.alertMessages())
        if (m == message + "\n\n" + detail) return true;
    return false;
}
}  // namespace

TEST(Loader, LoadsEveryKindOfRecord) {
    DataFile f = test::SampleGame();
    test::Loaded l(EncodeDataFile(f));
    ASSERT_TRUE(l.alerts().empty()) << l.alerts()[0];
    const Game& g = *l.game;
    EXPECT_EQ(g.settings.thegamename, "Sample");
    EXPECT_EQ(g.exitStatus, 0);
    EXPECT_TRUE(g.Running);
    ASSERT_EQ(g.GlobalScripts.size(), 20u);
    EXPECT_EQ(g.GlobalScripts[19], "BEEP");

    GameWindow& w = l.w();
    // Slot 0 is a null entry that the count leaves out, so one sprite means a count of 1 and the
    // sprite at index 1.
    ASSERT_EQ(w.sprites.SpriteCount(), 1);
    EXPECT_EQ(w.sprites.Sprites[0], nullptr);
    const KLSprite& s = *w.sprites.Sprites[1];
    EXPECT_EQ(s.Name, "Ball");
    // The library's pictures are decoded when a script first names the sprite.
    EXPECT_EQ(s.MyPicture, nullptr);
    // The lookup ignores case and is also what decodes the picture, so the null check above has to
    // come before it and the pixel checks after it.
    EXPECT_EQ(w.sprites.GetSprite("ball").get(), &s);
    ASSERT_NE(s.MyPicture, nullptr);
    EXPECT_EQ(s.MyPicture->pixel(1, 1), 0x123456u);
    ASSERT_NE(s.MyMask, nullptr);
    EXPECT_EQ(s.xrepeat, 1);
    EXPECT_EQ(s.yrepeat, 1);

    ASSERT_EQ(w.sounds.SoundCount(), 2);
    EXPECT_EQ(w.sounds.Sounds[1]->name, "Bell");
    EXPECT_EQ(w.sounds.Sounds[1]->data, test::BellResource());
    EXPECT_FALSE(w.sounds.Sounds[1]->isQuickTimeSound);
    EXPECT_EQ(w.sounds.Sounds[1]->soundFolderItem, "");
    EXPECT_EQ(w.sounds.Sounds[2]->data, "");
    EXPECT_TRUE(w.sounds.Sounds[2]->isQuickTimeSound);
    // Not shipped beside the game: the name is looked for in the game's data folder.
    EXPECT_EQ(w.sounds.Sounds[2]->soundFolderItem, std::string(getenv("XDG_DATA_HOME")) + "/kestrelite/games/Sample/theme.mov");

    // Two cards fill slots 1 and 2, and slot 0 makes the size 3. Buttons and click areas are
    // numbered from 1 as well, but a card's Scripts start at 0.
    ASSERT_EQ(w.Cards.size(), 3u);
    const KLCard& c = *w.Cards[1];
    EXPECT_EQ(c.Text, "Hello\rworld");
    EXPECT_EQ(c.NumButtons, 2);
    EXPECT_EQ(c.Buttons[2]->Caption, "Two");
    EXPECT_EQ(c.ClickAreaCount(), 1);
    EXPECT_EQ(c.ClickAreas[1]->playSound, "Bell");
    EXPECT_EQ(c.BGColor, (Color{10, 20, 30}));
    EXPECT_TRUE(c.FramePict && c.FrameTxt);
    EXPECT_TRUE(c.SoundWaitFinished);
    EXPECT_EQ(c.Scripts[0], "PRINT \"open\"");

    ASSERT_EQ(g.Methods.size(), 2u);
    EXPECT_EQ(g.Methods[1]->Name, "Greet");
    EXPECT_EQ(g.Methods[1]->Parameters, "who$");
    // Menu items have no spare slot: the first one is at index 0, unlike the methods above.
    ASSERT_EQ(g.GameMenuItems.size(), 1u);
    EXPECT_EQ(g.GameMenuItems[0]->text, "Hello");
    EXPECT_EQ(g.GameMenuItems[0]->commandKey, "H");
    EXPECT_EQ(g.GameMenuItems[0]->script, "BEEP");
}

// Only the last slot is filled, so a wrong count or a shifted read shows at once. With 5 slots,
// index 4 gives BEEP and index 5, one past the end, gives an empty text.
TEST(Loader, GlobalScriptSlotsFollowTheFile) {
    for (size_t slots : {1u, 5u, 20u, 256u}) {
        DataFile f = test::SampleGame();
        f.globalScripts.assign(slots, "");
        f.globalScripts.back() = "BEEP";
        test::Loaded l(EncodeDataFile(f));
        ASSERT_EQ(l.game->GlobalScripts.size(), slots);
        EXPECT_EQ(l.game->GlobalScript(int(slots) - 1), "BEEP");
        EXPECT_EQ(l.game->GlobalScript(int(slots)), "");  // a slot the file does not hold reads as empty
    }
}

// Read as a signed byte, 200 would come out as -56, and as a signed 16-bit number 40000 would be
// -25536. Both counts must therefore arrive unchanged.
TEST(Loader, CountsAboveTheSignedRangeAreUnsigned) {
    DataFile f = test::SampleGame();
    f.menuItems.assign(200, {"Item", "", ""});
    f.sprites.assign(40000, {"S", "", ""});
    test::Loaded l(EncodeDataFile(f));
    EXPECT_TRUE(l.alerts().empty());
    EXPECT_EQ(l.game->GameMenuItems.size(), 200u);
    EXPECT_EQ(l.w().sprites.SpriteCount(), 40000);
    EXPECT_EQ(l.w().sprites.Sprites[40000]->MyPicture, nullptr);  // an empty picture block gives no picture
}

// Names need not be unique: a repeated sprite or sound keeps its own number. The second Bell
// becomes sound 3, after the sample's two, and is given other data to tell it apart from sound 1.
TEST(Loader, NoMenuItemsAndDuplicateNames) {
    DataFile f = test::SampleGame();
    f.menuItems.clear();
    f.sprites.push_back(f.sprites[0]);
    f.sounds.push_back(f.sounds[0]);
    f.sounds.back().data = "other";
    test::Loaded l(EncodeDataFile(f));
    EXPECT_TRUE(l.game->GameMenuItems.empty());
    ASSERT_EQ(l.w().sprites.SpriteCount(), 2);
    EXPECT_EQ(l.w().sprites.Sprites[2]->Name, "Ball");
    ASSERT_EQ(l.w().sounds.SoundCount(), 3);
    EXPECT_EQ(l.w().sounds.GetSound("bell"), l.w().sounds.Sounds[1]);  // the lower number wins
}

// The opening bytes decide, the leading size included: 0x1C in place of 0x20 fails even with the
// right brand. The brand's trailing spaces are not needed, as the second row ends right after
// "qt". Data too short to hold the brand is simply not QuickTime.
TEST(Loader, QuickTimeSoundDataOpensWithTheQtBrand) {
    struct Case {
        std::string data;
        bool quickTime;
    } cases[] = {
        {"\x00\x00\x00\x20" "ftypqt  \x00\x00\x02\x00"s, true},
        {"\x00\x00\x00\x20" "ftypqt"s, true},
        {"\x00\x00\x00\x20" "ftypmp41"s, false},
        {"\x00\x00\x00\x1C" "ftypqt  "s, false},
        {"\x00\x00\x00\x20" "ftyp"s, false},
        {"\x00\x01\x00\x01"s, false},
    };
    DataFile f = test::SampleGame();
    // The sample's sounds are removed so that row i becomes sound i + 1. The data must come
    // through unchanged whether or not it is recognized.
    f.sounds.clear();
    for (const Case& c : cases) f.sounds.push_back({"S", c.data, ""});
    test::Loaded l(EncodeDataFile(f));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(l.w().sounds.Sounds[i + 1]->isQuickTimeSound, cases[i].quickTime) << i;
        EXPECT_EQ(l.w().sounds.Sounds[i + 1]->data, cases[i].data);
    }
}

// A file without cards is not damaged: it loads, leaving just slot 0 in Cards. The failure comes
// when the game goes to its begincard, 1, so the alert is the card change's own text without the
// damaged-file detail.
TEST(Loader, NoCardsEndsTheGameAtTheFirstCardChange) {
    DataFile f = test::SampleGame();
    f.settings = EncodeSettings(test::SampleSettings(0));
    f.cards.clear();
    test::Loaded l(EncodeDataFile(f));
    EXPECT_EQ(l.game->settings.begincard, 1);
    EXPECT_EQ(l.w().Cards.size(), 1u);
    ASSERT_EQ(l.alerts().size(), 1u);
    EXPECT_EQ(l.alertMessages()[0], "Invalid card passed to GameWindow.ChangeCard: 1");
    EXPECT_FALSE(l.game->Running);
    EXPECT_TRUE(l.platform.quitRequested());
}

TEST(Loader, StartPlacesTheWindow) {
    DataFile f = test::SampleGame();
    Settings s = test::SampleSettings(2);
    s.Centered = false;
    s.begincard = 2;
    f.settings = EncodeSettings(s);
    test::Loaded l(EncodeDataFile(f));
    EXPECT_EQ(l.w().card, 2);
    EXPECT_TRUE(l.w().events.mayDoMoved);
    Rect screen = l.platform.mainScreen(), g = l.platform.window().geometry();
    EXPECT_EQ(g.top, 48);
    // The two widths are halved separately, which matters in whole numbers: a screen of 1024 and a
    // window of 641 give 512 - 320 = 192, while halving the difference would give 191.
    EXPECT_EQ(g.left, screen.width / 2 - g.width / 2);
    EXPECT_TRUE(l.platform.window().visible());
}

// The record is well formed but holds more buttons than a card takes. That surfaces as an
// exception reported under App.Open, not as a damaged-file alert, and the status must reach both
// the game and the platform.
TEST(Loader, NineButtonsGiveTheUnhandledExceptionAlert) {
    DataFile f = test::SampleGame();
    CardRecord c;
    for (int i = 0; i < 9; ++i) c.buttons.push_back(test::Button("B"));
    f.cards[1] = EncodeCardRecord(c);
    test::Loaded l(EncodeDataFile(f));
    EXPECT_TRUE(HasAlert(l, "An unhandled exception occurred.", "App.Open"));
    EXPECT_EQ(l.game->exitStatus, 1);
    EXPECT_EQ(l.platform.exitStatus(), 1);
    EXPECT_FALSE(l.game->Running);
}

TEST(Loader, FatalConditionsBeforeLoading) {
    {
        // The second argument makes the platform one without QuickTime. The window is still null
        // afterwards, so this check has to run before the window is created, even when the data
        // file is good.
        test::Loaded l(EncodeDataFile(test::SampleGame()), false);
        EXPECT_TRUE(HasAlert(l, "This application requires QuickTime.", config::kMovieFrameworkAddress));
        EXPECT_EQ(l.platform.exitStatus(), 1);
        EXPECT_EQ(l.game->window, nullptr);
    }
    HeadlessPlatform p;
    Game g(p);
    test::TempDir dir;
    App::Open(g, dir.path() + "/missing.dat");
    ASSERT_EQ(p.transcript().ofType("alert").size(), 1u);
    EXPECT_EQ(p.transcript().ofType("alert")[0]["message"], "Can't find kestrelite.dat.\n\n"s + kDetail);
    EXPECT_EQ(g.exitStatus, 1);
    EXPECT_TRUE(p.quitRequested());
}

namespace {
// Replaces just the executable's path; all other file access is the real StdFileSystem, so the
// search runs on the folders the test has written.
class FakeExecutable : public StdFileSystem {
public:
    explicit FakeExecutable(std::string exe) : exe_(std::move(exe)) {}
    std::string executablePath() const override { return exe_; }

private:
    std::string exe_;
};
}  // namespace

// The argument may be a bundle, its Resources folder, a plain folder or the file itself under
// another name. The files hold just "x" because the search goes by path and does not parse them.
// An empty result means nothing was found.
TEST(Loader, FindingTheDataFile) {
    test::TempDir d;
    const std::string bundle = d.path() + "/Game.app";
    const std::string inBundle = d.write("Game.app/Contents/Resources/kestrelite.dat", "x");
    const std::string folderFile = d.write("Folder/kestrelite.dat", "x");
    const std::string renamed = d.write("other.dat", "x");
    d.write("Empty/readme.txt", "x");
    d.write("Game.app/Contents/MacOS/player", "x");
    StdFileSystem fs;
    EXPECT_EQ(App::FindDataFile(fs, bundle), inBundle);
    EXPECT_EQ(App::FindDataFile(fs, d.path() + "/Game.app/Contents/Resources"), inBundle);
    EXPECT_EQ(App::FindDataFile(fs, d.path() + "/Folder"), folderFile);
    EXPECT_EQ(App::FindDataFile(fs, renamed), renamed);
    EXPECT_EQ(App::FindDataFile(fs, d.path() + "/Empty"), "");
    EXPECT_EQ(App::FindDataFile(fs, d.path() + "/nothing"), "");
    // Without an argument: Resources two levels above the executable.
    EXPECT_EQ(App::FindDataFile(FakeExecutable(bundle + "/Contents/MacOS/player"), ""), inBundle);
    // A data file beside the executable is not picked up without an argument, although the same
    // folder given as the argument finds it.
    EXPECT_EQ(App::FindDataFile(FakeExecutable(d.path() + "/Folder/player"), ""), "");
}

namespace {
// A named pipe in dir: opening it for reading waits for a writer that never comes.
std::string MakeFifo(const test::TempDir& dir, const std::string& name) {
    std::string path = dir.path() + "/" + name;
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning a string cannot do.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Turns Prepare's exception into false, so a test can state a refusal as a plain condition. The
// sound number counts from 1.
bool Prepares(Game& g, int sound) {
    try {
        g.window->sounds.Sounds[size_t(sound)]->Prepare(g.platform);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

// Another program shortening the data file while the game runs changes
// nothing: the player holds its own copy (a mapping would fault, SIGBUS, on
// the first card picture read after the cut).
TEST(Loader, ADataFileShortenedWhileTheGameRunsCannotStopIt) {
    HeadlessPlatform p;
    Game g(p);
    test::TempDir dir;
    const std::string path = dir.path() + "/kestrelite.dat";
    // The test cuts the file to nothing, so it works on a copy and leaves the built example whole
    // for other tests.
    std::filesystem::copy_file(std::string(KL_BINARY_DIR) + "/examples/Demo.app/Contents/Resources/kestrelite.dat",
                               path);
    App::Open(g, path);
    ASSERT_TRUE(g.Running);
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    GameWindow& w = *g.window;
    // Visits each card from 1 up after the cut, so anything still read from the file on a card
    // change would fail here.
    for (int card = 1; card < int(w.Cards.size()); ++card) w.ChangeCard(card);
    EXPECT_EQ(w.card, int(w.Cards.size()) - 1);
    EXPECT_EQ(g.exitStatus, 0);
}

// The pipe exists, so the alert is "Can't open" and not the "Can't find" of a missing file.
// Opening it must not wait for a writer, or the test would hang.
TEST(Loader, APipeAsTheDataFileCannotBeOpened) {
    HeadlessPlatform p;
    Game g(p);
    test::TempDir dir;
    App::Open(g, MakeFifo(dir, "kestrelite.dat"));
    ASSERT_EQ(p.transcript().ofType("alert").size(), 1u);
    EXPECT_EQ(p.transcript().ofType("alert")[0]["message"], "Can't open kestrelite.dat.\n\n"s + kDetail);
    EXPECT_EQ(g.exitStatus, 1);
}

// A name may contain ".." as long as it resolves to a place inside the game's folder; names that
// climb out and absolute paths are refused.
TEST(Loader, SeparateSoundsComeFromTheGamesFolderOnly) {
    test::TempDir outside;
    outside.write("long.wav", "RIFF");
    struct Case {
        std::string fileName;  // "<outside>" stands for the folder beside the game
        bool found;
    } cases[] = {
        {"theme.mov", true},
        {"sounds/../theme.mov", true},
        {"../long.wav", false},
        {"<outside>/long.wav", false},
        {"/etc/hostname", false},
    };
    DataFile f = test::SampleGame();
    f.sounds.clear();
    for (const Case& c : cases) {
        std::string name = c.fileName;
        // The temporary folder's path is known only at run time. The marker is nine characters
        // long, so substr(9) leaves "/long.wav".
        if (name.rfind("<outside>", 0) == 0) name = outside.path() + name.substr(9);
        f.sounds.push_back({"S", "", name});
    }
    test::Loaded l(EncodeDataFile(f));
    // A found sound is one that was given a path; nothing is opened or played here.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(!l.w().sounds.Sounds[i + 1]->soundFolderItem.empty(), cases[i].found) << cases[i].fileName;
}

TEST(Loader, ASeparateSoundThatIsAPipeIsNotPlayed) {
    DataFile f = test::SampleGame();
    f.sounds.clear();
    f.sounds.push_back({"Pipe", "", "pipe.mov"});
    test::Loaded l(EncodeDataFile(f));
    // The pipe is made after loading, in the folder the loaded game came from, so the refusal
    // tested is the one in Prepare, when the sound is about to be used.
    MakeFifo(l.dir, "pipe.mov");
    EXPECT_FALSE(Prepares(*l.game, 1));
}
