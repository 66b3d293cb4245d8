// kestrelite-tool's command line: usage errors, help and a missing game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/datafile/DataFile.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/datafile/RecordFormat.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"
#include "backends/std/StdFileSystem.h"
#include "support/Process.h"

TEST(ToolCommandLine, UsageErrorsHelpAndAMissingGame) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    struct Case {
        std::string args;
        int status;
        std::string start;  // what standard output and standard error begin with
    };
    // Status 2 stands for a faulty command line, 1 for a game that is not found and 0 for help.
    // The two frob cases show that an unknown command is reported as such whether or not its
    // arguments are complete: frob alone does not get the "needs an argument" message that info
    // alone gets.
    const Case cases[] = {
        {"", 2, "kestrelite-tool: no command given\nUsage:\n"},
        {"--help", 0, "Usage:\n  kestrelite-tool pack SRC -o OUT.dat"},
        {"-h", 0, "Usage:\n"},
        {"help", 0, "Usage:\n"},
        {"info", 2, "kestrelite-tool: info needs an argument\n"},
        {"pack src", 2, "kestrelite-tool: pack needs -o\n"},
        {"unpack game -o", 2, "kestrelite-tool: -o needs a value\n"},
        {"info a b", 2, "kestrelite-tool: unexpected argument b\n"},
        {"info a -o b", 2, "kestrelite-tool: info takes no -o\n"},
        {"frob a -o b", 2, "kestrelite-tool: unknown command frob\n"},
        {"frob", 2, "kestrelite-tool: unknown command frob\n"},
        {"info /nonexistent/game", 1, "kestrelite-tool: can't find kestrelite.dat in /nonexistent/game\n"},
        {"info -x", 1, "kestrelite-tool: can't find kestrelite.dat in -x\n"},  // the input may start with '-'
    };
    for (const Case& c : cases) {
        // Standard error is read together with standard output, so one comparison covers both the
        // messages and the help.
        kl::test::ProcessRun r = kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool " + c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Only the beginning is compared, so the usage text may grow without changing the cases.
        // Output shorter than the expected start simply compares unequal.
        EXPECT_EQ(r.out.substr(0, c.start.size()), c.start) << c.args;
    }
}

// A sound kept in a separate file that is not beside the game: info marks it
// and unpack warns instead of leaving it out silently.
TEST(ToolCommandLine, SoundsWhoseFilesAreMissingAreNamed) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_missing_sound";
    // What an earlier run left is removed first, since the folder is in the build tree and
    // outlives the test.
    fs::remove_all(dir);
    fs::create_directories(dir / "alone");
    // Only the data file is copied. It still names chime.wav, which stays behind in the demo's
    // resources, and that makes the sound missing here.
    fs::copy_file(fs::path(KL_BINARY_DIR) / "examples/Demo.app/Contents/Resources/kestrelite.dat",
                  dir / "alone/kestrelite.dat");
    const std::string tool = std::string(KL_BINARY_DIR) + "/kestrelite-tool ";
    kl::test::ProcessRun info = kl::test::RunCommand(tool + "info '" + (dir / "alone").string() + "'", true);
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("file chime.wav, missing beside the game"), std::string::npos) << info.out;
    // The counterpart: the demo where its sound file is present must not be marked, which shows
    // that the mark depends on the file and not on the way the sound is stored.
    kl::test::ProcessRun beside = kl::test::RunCommand(
        tool + "info '" + std::string(KL_BINARY_DIR) + "/examples/Demo.app'", true);
    EXPECT_EQ(beside.out.find("missing"), std::string::npos) << beside.out;
    kl::test::ProcessRun unpack = kl::test::RunCommand(
        tool + "unpack '" + (dir / "alone").string() + "' -o '" + (dir / "src").string() + "'", true);
    // The missing sound is a warning only; the unpacking still succeeds.
    EXPECT_EQ(unpack.status, 0) << unpack.out;
    EXPECT_NE(unpack.out.find("warning: sound 1 \"Chime\" names the file \"chime.wav\", which is not beside the game"),
              std::string::npos)
        << unpack.out;
}

// A card record may say it holds up to 15 buttons; the player refuses a card
// of more than 8, and check says so instead of ending on the exception.
TEST(ToolCommandLine, CheckRefusesACardOfMoreThanEightButtons) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_nine_buttons";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream in(fs::path(KL_BINARY_DIR) / "examples/Demo.app/Contents/Resources/kestrelite.dat", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    kl::DataFile f = kl::ParseDataFile(bytes.str());
    kl::CardRecord c = kl::ParseCardRecord(f.cards[0]);
    // The first button serves as the pattern for the added ones, so the card must have one before
    // it is read below.
    ASSERT_FALSE(c.buttons.empty());
    // Grows the card to nine buttons, filling up with copies of the first: a card of three would
    // get six copies. Nine is one more than the player takes and still fits the record, so the
    // encoding succeeds and the refusal is left to check.
    c.buttons.resize(9, c.buttons[0]);
    f.cards[0] = kl::EncodeCardRecord(c);
    std::ofstream(dir / "kestrelite.dat", std::ios::binary) << kl::EncodeDataFile(f);
    kl::test::ProcessRun r =
        kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool check '" + dir.string() + "'", true);
    // Status 2 tells a game that cannot be loaded from one with findings, for which check ends
    // with 1.
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("kestrelite-tool: a card holds more than 8 buttons"), std::string::npos) << r.out;
}

// Packing over a game that a player has open: the player's mapped file keeps
// its bytes (the new file takes the old one's place instead of being written
// into it), and the game folder holds only the new file afterwards.
TEST(ToolCommandLine, PackingOverAnOpenGameLeavesThePlayersCopyWhole) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_pack_over_open";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dat = dir / "kestrelite.dat";
    fs::copy_file(fs::path(KL_BINARY_DIR) / "examples/Demo.app/Contents/Resources/kestrelite.dat", dat);
    kl::StdFileSystem files;
    // The hold has to last until the comparison after the pack; it plays the part of the player
    // that has the game open.
    auto open = files.holdFile(dat.string(), uint64_t(1) << 30);
    ASSERT_TRUE(open);
    // A copy of its own, because comparing the held view with itself afterwards would prove
    // nothing.
    const std::string before(*open);
    // A game without cards packs to a size different from the demo's, so the size alone shows
    // later that the file was replaced.
    std::ofstream(dir / "game.json") << R"({"name": "Tiny", "cards": []})";
    kl::test::ProcessRun r = kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool pack '" +
                                                      dir.string() + "' -o '" + dat.string() + "'",
                                                  true);
    ASSERT_EQ(r.status, 0) << r.out;
    // The path now leads to the new file, while the view opened earlier still has to show the old
    // one. Writing into the old file would have changed the bytes under the mapping, or cut them
    // off.
    EXPECT_NE(fs::file_size(dat), before.size());
    EXPECT_EQ(std::string(*open), before);  // the bytes held: no fault, same bytes
    // The name under which the new file is written must be gone once it has taken its final place.
    EXPECT_FALSE(fs::exists(dir / "kestrelite.dat.partial"));
}

// picture draws a PICT file (its 512-byte header or none), a card's picture
// and a sprite with the player's decoder, and names what it cannot draw.
TEST(ToolCommandLine, PictureDrawsFilesCardsAndSpritesToPng) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_picture";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string tool = std::string(KL_BINARY_DIR) + "/kestrelite-tool ";
    const std::string demo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
    // Reads a whole file as bytes and decodes it; callers check the result before they use it.
    auto png = [&](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream b;
        b << in.rdbuf();
        return kl::DecodePng(b.str());
    };

    // The picture is neither square nor of a single colour, so that exchanged sides or shifted
    // pixels would show in the comparison.
    kl::Picture p(5, 3);
    p.fill({1, 1, 2, 1}, {200, 10, 30});
    const std::string pict = kl::EncodePict(p);
    // The same PICT data is written twice, once behind 512 zero bytes in place of the file header
    // and once without them. Both must give the pixels of p, so the tool has to find out for
    // itself where the data starts.
    std::ofstream(dir / "file.pict", std::ios::binary) << std::string(512, '\0') + pict;
    std::ofstream(dir / "bare.pict", std::ios::binary) << pict;
    for (const char* name : {"file.pict", "bare.pict"}) {
        kl::test::ProcessRun r = kl::test::RunCommand(
            tool + "picture '" + (dir / name).string() + "' -o '" + (dir / "out.png").string() + "'", true);
        ASSERT_EQ(r.status, 0) << name << ": " << r.out;
        auto got = png(dir / "out.png");
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(got->pixels(), p.pixels()) << name;
    }

    std::ifstream in(demo + "/Contents/Resources/kestrelite.dat", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const kl::DataFile f = kl::ParseDataFile(bytes.str());
    kl::test::ProcessRun card =
        kl::test::RunCommand(tool + "picture '" + demo + "' --card 1 -o '" + (dir / "card.png").string() + "'", true);
    ASSERT_EQ(card.status, 0) << card.out;
    auto cardPng = png(dir / "card.png");
    // The command line counts cards from 1 and the parsed file from 0, so --card 1 is compared
    // with cards[0]. The sprite below is matched in the same way.
    auto stored = kl::DecodePict(kl::ParseCardRecord(f.cards[0]).picture);
    // Both results are dereferenced next, so the test stops here if either decoding failed.
    ASSERT_TRUE(cardPng && stored);
    EXPECT_EQ(cardPng->pixels(), stored->pixels());

    kl::test::ProcessRun sprite = kl::test::RunCommand(
        tool + "picture '" + demo + "' --sprite 1 -o '" + (dir / "sprite.png").string() + "'", true);
    ASSERT_EQ(sprite.status, 0) << sprite.out;
    auto spritePng = png(dir / "sprite.png");
    auto spritePict = kl::DecodePict(f.sprites[0].picture);
    ASSERT_TRUE(spritePng && spritePict);
    EXPECT_EQ(spritePng->width(), spritePict->width());
    // The PNG must carry a mask exactly when the sprite's record has one, so a sprite without a
    // mask must not gain one.
    EXPECT_EQ(spritePng->hasMask(), !f.sprites[0].mask.empty());

    // Status 1 is for input that is missing or cannot be drawn, 2 for options used wrongly. Sprite
    // 0 is refused because numbering starts at 1, and card 99 because it lies beyond the last. The
    // final case gives a file that exists but holds a game instead of a picture.
    const struct {
        std::string args;
        int status;
        std::string says;
    } faults[] = {
        {"picture '" + demo + "' --card 99 -o x.png", 1, "kestrelite-tool: card 99 is not in the game (it has "},
        {"picture '" + demo + "' --sprite 0 -o x.png", 1, "kestrelite-tool: sprite 0 is not in the game (it has "},
        {"picture '" + demo + "' --card 1 --sprite 1 -o x.png", 2,
         "kestrelite-tool: picture takes --card or --sprite, not both"},
        {"picture '" + demo + "' --card", 2, "kestrelite-tool: --card needs a value"},
        {"picture '" + (dir / "missing.pict").string() + "' -o x.png", 1, "kestrelite-tool: can't open "},
        {"picture '" + demo + "/Contents/Resources/kestrelite.dat' -o x.png", 1, "kestrelite-tool: "},
    };
    for (const auto& c : faults) {
        kl::test::ProcessRun r = kl::test::RunCommand(tool + c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
        // The expected text stops before details such as the number of cards, so a change to the
        // demo does not break the comparison.
        EXPECT_EQ(r.out.substr(0, c.says.size()), c.says) << c.args;
    }
}

// kestrelite-tool new: a skeleton that checks clean and whose golden test
// passes; it never writes over a folder that exists. The tool's commands take
// the source folder itself.
TEST(ToolCommandLine, NewMakesASkeletonThatChecksAndPasses) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_fixtures" / "Skeleton";
    fs::remove_all(dir);
    // Only the parent is created: the command refuses a folder that exists, so Skeleton itself
    // must be absent at this point.
    fs::create_directories(dir.parent_path());
    auto tool = [](const std::string& args) {
        return kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool " + args, true);
    };
    auto made = tool("new " + dir.string());
    ASSERT_EQ(made.status, 0) << made.out;
    // The golden transcript has to come with the skeleton, since the test command below compares
    // against it.
    EXPECT_TRUE(fs::exists(dir / "tests/greet.transcript"));
    EXPECT_EQ(tool("check " + dir.string()).status, 0);
    auto test = tool("test " + dir.string() + " " + (dir / "tests").string());
    EXPECT_EQ(test.status, 0) << test.out;
    EXPECT_NE(test.out.find("ok   greet\n"), std::string::npos) << test.out;
    EXPECT_NE(tool("info " + dir.string()).out.find("Source: " + dir.string() + "\n"), std::string::npos);
    // The same command again, now that the folder is there, must fail.
    auto again = tool("new " + dir.string());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("exists already"), std::string::npos) << again.out;
}

// info writes UTF-8 whatever the game's bytes: Mac OS Roman names converted,
// control characters (a screen clear) shown as escapes.
TEST(ToolCommandLine, InfoWritesUtf8AndNoControlCharacters) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_info_roman";
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    // "Caf\x8E" is "Café" in Mac OS Roman; then ESC [2J.
    std::ofstream(dir / "src/game.json") << R"({"settings": {"name": {"base64": "Q2FmjhtbMko="}}, "cards": []})";
    const std::string tool = std::string(KL_BINARY_DIR) + "/kestrelite-tool ";
    // The name passes through packing first, so info reads it from the data file and not from the
    // JSON source.
    kl::test::ProcessRun pack = kl::test::RunCommand(
        tool + "pack '" + (dir / "src").string() + "' -o '" + (dir / "kestrelite.dat").string() + "'", true);
    ASSERT_EQ(pack.status, 0) << pack.out;
    kl::test::ProcessRun info = kl::test::RunCommand(tool + "info '" + dir.string() + "'", true);
    EXPECT_EQ(info.status, 0) << info.out;
    // The byte 8E becomes the two bytes C3 A9. The escape byte is written as the four characters
    // \x1b, after which [2J is plain text that a terminal does not act on.
    EXPECT_NE(info.out.find("Game: Caf\xC3\xA9\\x1b[2J\n"), std::string::npos) << info.out;
    // The whole output is searched, not just the line with the name.
    EXPECT_EQ(info.out.find('\x1b'), std::string::npos);
}

// The checker finds nothing in the project's own games, as source folders and
// as the packed demo, and names a source's game.json faults before its scripts'.
TEST(ToolCommandLine, CheckFindsNothingInTheProjectsGames) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    const std::string tool = std::string(KL_BINARY_DIR) + "/kestrelite-tool check ";
    for (const std::string& game : {std::string(KL_SOURCE_DIR) + "/examples/demo", std::string(KL_SOURCE_DIR) + "/examples/chat",
                                   std::string(KL_BINARY_DIR) + "/examples/Demo.app"}) {
        kl::test::ProcessRun r = kl::test::RunCommand(tool + game, true);
        EXPECT_EQ(r.status, 0) << game << "\n" << r.out;
        // The entire output must match, so even a warning on standard error would fail the test.
        EXPECT_EQ(r.out, "0 findings\n") << game;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KL_BINARY_DIR) / "tool_check_source";
    fs::remove_all(dir);
    fs::create_directories(dir / "scripts");
    std::ofstream(dir / "scripts/open.txt") << "IFL 1 = 1 THEN LETN n = 5\n";
    // Together with the script above this makes a source with two faults, one in each file: the
    // key gotoCard is misspelt here, and the script has a LETN inside an IFL.
    std::ofstream(dir / "game.json") << R"({"format": "kestrelite-game-source 1",
        "globalScripts": {"openGame": "scripts/open.txt"},
        "cards": [{"buttons": [{"caption": "Go", "gotoCard": 1}]}]})";
    kl::test::ProcessRun r = kl::test::RunCommand(tool + dir.string(), true);
    EXPECT_EQ(r.status, 1) << r.out;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the game.json finding comes first. The script's finding may stand anywhere in the output.
    EXPECT_EQ(r.out.rfind("game.json: cards[0].buttons[0].gotoCard: unknown key \"gotoCard\"; did you mean goToCard?", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Global Open Game Event, line 1: LETN without its separator {RS}"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 findings\n"), std::string::npos) << r.out;
    fs::remove_all(dir);
}
