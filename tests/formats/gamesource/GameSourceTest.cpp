/*
 * Checks the conversion between a binary data file and a folder of editable source files. The
 * round trip tests unpack a data file, pack the folder again and demand the same bytes, even where
 * the content is odd or unreadable. The other tests build small source folders and check the
 * errors, above all that packing and unpacking stay within their folders. Each test works in a
 * temporary folder of its own that is removed at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/datafile/DataFile.h"
#include "formats/datafile/Settings.h"
#include "formats/pict/Pict.h"
#include "formats/styl/Styl.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/gamesource/GameSource.h"

namespace fs = std::filesystem;
using namespace kl;
using namespace std::string_literals;

namespace {

// The process id keeps test runs at the same time apart, and the counter keeps folders within one
// run apart. The destructor deletes the folder, also when an ASSERT leaves the test early, so a
// Dir must not be copied: the copy would delete it too.
struct Dir {
    Dir() : path(fs::temp_directory_path() / ("kl-source-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++))) {
        fs::create_directories(path);
    }
    ~Dir() { fs::remove_all(path); }
    fs::path path;
    static inline int n = 0;
};

// A file that cannot be opened reads as an empty string, so an expected text must not be empty if
// it is to prove that the file exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// the next step reads it.
void Write(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// Unpacks bytes, packs the source again and gives the new bytes.
std::string RoundTrip(const std::string& bytes, const fs::path& out) {
    // The second argument is the folder of the data file, where sound files named by the game are
    // looked for. The third receives the source.
    source::UnpackToSource(ParseDataFile(bytes), out.string(), (out / "src").string());
    return EncodeDataFile(source::PackSource((out / "src").string()).file);
}

// The caption goes in as raw bytes and flags2 says how to read them. The script holds stored
// separators, so the round trip also passes through the script notation.
std::string Button(uint8_t flags, const std::string& caption, uint8_t flags2) {
    ButtonRecord b;
    b.flags = flags;
    b.caption = caption;
    b.flags2 = flags2;
    b.script = "LETN x\x1e" "1\rIFL x = 1\x1d" "BEEP";
    b.sound = "Bell";
    b.gotoCard = 2;
    return EncodeButtonRecord(b);
}

}  // namespace

TEST(GameSource, UnusualDataFileComesBackByteForByte) {
    Picture pic(5, 3);
    pic.setPixel(4, 2, 0xFF0000);
    Picture mask(5, 3);
    mask.fillAll(Color::black());
    mask.setPixel(0, 0, 0xFFFFFF);

    DataFile f;
    // A settings record with a flag "T", start card 0 and extra bytes: kept as stored.
    f.settings = "\x00\x03\x04" "Test" "T10\x00\x00\x00\x00" "000\x00" "0extra"s;
    // Slots are known by position, so the empty one in the middle must survive; the third comes
    // out as keyDown.txt below.
    f.globalScripts = {"LETN a\x1e" "1", "", "IFL a\x1d" "BEEP\rMOVESPRITE 1\x1f" "2"};
    f.sprites.push_back({"Ball", EncodePict(pic), EncodePict(mask)});
    // A slash cannot be part of a file name and the data is no picture, so neither can be used
    // directly as a PNG file.
    f.sprites.push_back({"Odd/Name", "not a picture", ""});
    f.sprites.push_back({"Plain", EncodePict(pic), ""});
    // Three kinds of sound: resource bytes, a movie held in the data file, and a bare name of a
    // file beside it.
    f.sounds.push_back({"Bell", "\x00\x01 a sound resource"s, ""});
    f.sounds.push_back({"Movie", "\x00\x00\x00\x20" "ftypqt  rest"s, ""});
    f.sounds.push_back({"Theme", "", "theme.mov"});

    CardRecord c;
    c.flags = 0x0D;
    c.text = "First line\rSecond line";
    StyleRuns runs(1);
    runs[0].size = 14;
    runs[0].style = StyleRun::Bold;
    c.styl = EncodeStyl(runs);
    c.scripts.assign(16, "");
    c.scripts[0] = "PRINT \"open | {x}\"";
    c.scripts[15] = "BEEP";
    c.picture = EncodePict(pic);
    c.bgColor = {1, 2, 3};
    // A Mac Roman caption, a button with the low flag bits set too, and a UTF-8 caption. Unpacking
    // must note the encoding and the extra bits, or the packed bytes would differ.
    c.buttons = {Button(0x84, "Caf\x8E", 0x00), Button(0xFF, "raw", 0x3F), Button(0xC4, "\xE2\x9C\x93", 0xE0)};
    ClickAreaRecord a;
    a.flags = 0x87;
    a.script = "BEEP";
    a.left = 1;
    a.top = 2;
    // More than 255, so the width needs both of its bytes.
    a.width = 300;
    a.height = 4;
    ClickAreaRecord odd = a;
    odd.flags = 0x18;
    c.clickAreas = {EncodeClickAreaRecord(a), EncodeClickAreaRecord(odd)};
    c.soundFlags = 0xC0;
    c.sound = "Bell";
    f.cards.push_back(EncodeCardRecord(c));

    CardRecord c2;
    // Slots 16 to 20 are more than a card uses when played, but they belong to the record and must
    // come back.
    for (int i = 0; i <= 20; ++i) c2.scripts.push_back("BEEP " + std::to_string(i));
    // Neither this text nor the picture below can be turned into its readable form, so both must
    // be kept as raw bytes.
    c2.text = "not UTF-8 \xFF";
    c2.picture = "\x00\x0A broken"s;
    f.cards.push_back(EncodeCardRecord(c2));
    f.cards.push_back(EncodeCardRecord(CardRecord()) + "trailing");

    f.methods.push_back({"Greet\xFF", "who$", 2, "RETURN who$"});
    f.menuItems.push_back({"Hello", "H", "BEEP"});
    f.trailing = "after the last record";

    const std::string bytes = EncodeDataFile(f);
    Dir d;
    // This must be there before the unpacking, which copies it into the source folder as
    // beside/theme.mov.
    Write(d.path / "theme.mov", "movie bytes");
    // The strictest check there is: any field that was lost, reordered or tidied up shows as a
    // difference.
    EXPECT_EQ(RoundTrip(bytes, d.path), bytes);

    // What can be readable is readable.
    const fs::path src = d.path / "src";
    EXPECT_TRUE(fs::exists(src / "cards/001/picture.png"));
    EXPECT_TRUE(fs::exists(src / "sprites/001-Ball.png"));
    EXPECT_TRUE(fs::exists(src / "sprites/003-Plain.png"));
    EXPECT_TRUE(fs::exists(src / "beside/theme.mov"));
    EXPECT_EQ(Read(src / "scripts/global/keyDown.txt"), "IFL a THEN BEEP\nMOVESPRITE 1 | 2");
    const std::string json = Read(src / "game.json");
    EXPECT_NE(json.find("\"caption\": \"Caf\xC3\xA9\""), std::string::npos);
    EXPECT_NE(json.find("\"captionEncoding\": \"macroman\""), std::string::npos);
    EXPECT_NE(json.find("\"settingsRecord\""), std::string::npos);
    EXPECT_NE(json.find("\"scriptSlots\": 21"), std::string::npos);
    EXPECT_EQ(Read(src / "cards/002/slot20.txt"), "BEEP 20");
    EXPECT_TRUE(fs::exists(src / "cards/002/picture.pict"));
}

TEST(GameSource, DemoPacksTheSameAfterAnUnpack) {
    // The demo exists only as source, so it is packed once to get the bytes to compare with. Two
    // source folders may differ in form and still pack to the same data file.
    const std::string bytes = EncodeDataFile(source::PackSource(KL_SOURCE_DIR "/examples/demo").file);
    Dir d;
    EXPECT_EQ(RoundTrip(bytes, d.path), bytes);
    DataFile f = ParseDataFile(bytes);
    EXPECT_EQ(DecodeSettings(f.settings).numcards, 6);
    EXPECT_EQ(f.cards.size(), 6u);
}

TEST(GameSource, ErrorsNameWhereTheyAre) {
    struct Case {
        std::string json, error;
    } cases[] = {
        {R"({"cards": [{}, {"buttons": [{"goToCard": 70000}]}]})",
         "card 2, button 1: goToCard must be a whole number from 0 to 65535"},
        {R"({"cards": [{"picture": "missing.png"}]})", "card 1, the picture: cannot read"},
        {R"({"globalScripts": {"noSuchSlot": "x.txt"}})", "the global scripts: no script slot \"noSuchSlot\""},
        {R"({"sounds": [{"name": "S", "wav": "s.wav"}]})", "sound 1"},
        {R"({"cards": [{"background": "red"}]})", "card 1: expected a colour"},
        {"{ not json", "parse error"},
        // Files of the folder only: no absolute path, no climbing out, no
        // device or folder (reading /dev/zero would never end).
        {R"({"cards": [{"picture": "/dev/zero"}]})", "card 1, the picture: \"/dev/zero\" is not a path inside the source folder"},
        {R"({"cards": [{"picture": "../game.json"}]})", "\"../game.json\" is not a path inside the source folder"},
        {R"({"methods": [{"name": "M", "script": "a/../../x.txt"}]})", "is not a path inside the source folder"},
        {R"({"cards": [{"picture": "sub"}]})", "card 1, the picture: cannot read"},
    };
    // Only a part of the message is compared, as the rest may hold paths or details of the parser.
    // The folder "sub" and the false WAV file are there in each case, but matter only to those
    // that name them.
    for (const Case& c : cases) {
        Dir d;
        Write(d.path / "game.json", c.json);
        Write(d.path / "s.wav", "not a wav file");
        fs::create_directories(d.path / "sub");
        try {
            source::PackSource(d.path.string());
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const source::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// Files are read below the source folder by handle: a link that leads out (to
// a key in ~/.ssh, say) is refused, a link inside is followed, and a file too
// large for a data file is refused before it is read.
TEST(GameSource, PackingRefusesLinksOutOfTheFolderAndHugeFiles) {
    struct Case {
        const char* what;
        std::string json;
        std::string error;  // "" when it packs
    } cases[] = {
        {"a script linked to a file outside", R"({"globalScripts": {"openGame": "open.txt"}})",
         "open.txt is a link that leads out of the source folder"},
        {"game.json through a folder linked outside", "", "game.json is a link that leads out of the source folder"},
        {"a sound beside the data file linked outside", R"({"sounds": [{"name": "A", "file": "a.mov"}]})",
         "a.mov is a link that leads out of the source folder"},
        {"a link inside the folder", R"({"globalScripts": {"openGame": "alias.txt"}})", ""},
        {"a script with a second name", R"({"globalScripts": {"openGame": "hard.txt"}})",
         "hard.txt has a second name (a hard link"},
        {"a 1 GiB and one byte picture", R"({"cards": [{"picture": "huge.png"}]})",
         "huge.png is larger than a data file may hold"},
    };
    // All links and the huge file are made for every case, but a case names just one of them. The
    // link inside the folder therefore also shows that files the game does not name do not stop
    // the packing.
    for (const Case& c : cases) {
        Dir d;
        Write(d.path / "outside" / "id_rsa", "KEY");
        Write(d.path / "src" / "inside.txt", "BEEP");
        fs::create_symlink(d.path / "outside" / "id_rsa", d.path / "src" / "open.txt");
        fs::create_directories(d.path / "src" / "beside");
        fs::create_symlink(d.path / "outside" / "id_rsa", d.path / "src" / "beside" / "a.mov");
        // A relative link target counts from the folder of the link, so this leads to
        // src/inside.txt.
        fs::create_symlink("inside.txt", d.path / "src" / "alias.txt");
        // A hard link has no target to follow: it is the outside file itself under another name,
        // so only its number of names gives it away.
        fs::create_hard_link(d.path / "outside" / "id_rsa", d.path / "src" / "hard.txt");
        { std::ofstream(d.path / "src" / "huge.png"); }
        fs::resize_file(d.path / "src" / "huge.png", (uint64_t(1) << 30) + 1);  // sparse: nothing is written
        fs::path dir = d.path / "src";
        if (c.json.empty()) {
            Write(d.path / "outside" / "game.json", "{}");
            fs::create_symlink(d.path / "outside", d.path / "src" / "linked");
            Write(d.path / "src" / "game.json", "");
            fs::remove(d.path / "src" / "game.json");
            // The target text looks as if it stayed inside, but "linked" is itself a link to the
            // outside folder. Checking the last part of the path alone would miss it.
            fs::create_symlink("linked/game.json", d.path / "src" / "game.json");
        } else {
            Write(d.path / "src" / "game.json", c.json);
        }
        try {
            source::PackedGame g = source::PackSource(dir.string());
            // Both outcomes are checked: packing where an error was expected fails here, and an
            // error where packing was expected fails in the handler.
            EXPECT_EQ(c.error, "") << c.what;
            if (c.error.empty()) {
                EXPECT_EQ(g.file.globalScripts[0], "BEEP") << c.what;
            }
        } catch (const source::SourceError& e) {
            EXPECT_NE(c.error, "") << c.what << ": " << e.what();
            if (!c.error.empty()) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
        }
    }
}

// A sound file named by the game is copied beside the data file only when its
// name stays inside both folders; unpacking never writes or reads outside.
TEST(GameSource, SoundFileNamesDoNotLeaveTheirFolders) {
    Dir d;
    // One name stays inside, one climbs out, one is absolute, and key.mov is a plain name without
    // a file in the source folder.
    Write(d.path / "src" / "game.json",
          R"({"sounds": [{"name": "A", "file": "a.mov"}, {"name": "B", "file": "../../outside.mov"},
                         {"name": "C", "file": "/etc/hostname"}, {"name": "D", "file": "key.mov"}]})");
    Write(d.path / "src" / "beside" / "a.mov", "A");
    Write(d.path / "outside.mov", "B");
    const source::PackedGame g = source::PackSource((d.path / "src").string());
    // Ends the test on a wrong count, since the next lines use fixed indices.
    ASSERT_EQ(g.file.sounds.size(), 4u);
    EXPECT_EQ(g.file.sounds[1].fileName, "../../outside.mov");  // the game keeps its name
    // Only a.mov is left to copy; the other three stay in the sound list as names.
    ASSERT_EQ(g.besideFiles.size(), 1u);
    EXPECT_EQ(g.besideFiles[0].second, "a.mov");

    // The data folder lies two levels down so that "../../outside.mov" from there leads to the
    // real file written above. Refusing it must then come from the name, not from a missing file.
    Write(d.path / "data" / "inner" / "a.mov", "A");
    fs::create_symlink(d.path / "outside.mov", d.path / "data" / "inner" / "key.mov");  // beside the game, leading out
    source::UnpackToSource(g.file, (d.path / "data" / "inner").string(), (d.path / "out" / "src").string());
    // This is where the climbing name would land if it were joined to out/src/beside.
    EXPECT_FALSE(fs::exists(d.path / "out" / "outside.mov"));
    EXPECT_FALSE(fs::exists(d.path / "out" / "src" / "outside.mov"));
    EXPECT_TRUE(fs::exists(d.path / "out" / "src" / "beside" / "a.mov"));
    // The name key.mov is harmless, but beside the game it is a link to outside.mov, so its
    // content is not copied.
    EXPECT_FALSE(fs::exists(d.path / "out" / "src" / "beside" / "key.mov"));
    const std::string json = Read(d.path / "out" / "src" / "game.json");
    // The name is kept in the source even though no file was copied, so packing again gives the
    // same sound entry.
    EXPECT_NE(json.find("../../outside.mov"), std::string::npos);
}
