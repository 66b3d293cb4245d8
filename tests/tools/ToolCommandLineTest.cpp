// kestrelite-tool's command line: usage errors, help and a missing game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/datafile/DataFile.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/datafile/RecordFormat.h"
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
        kl::test::ProcessRun r = kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool " + c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args;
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
    fs::remove_all(dir);
    fs::create_directories(dir / "alone");
    fs::copy_file(fs::path(KL_BINARY_DIR) / "examples/Demo.app/Contents/Resources/kestrelite.dat",
                  dir / "alone/kestrelite.dat");
    const std::string tool = std::string(KL_BINARY_DIR) + "/kestrelite-tool ";
    kl::test::ProcessRun info = kl::test::RunCommand(tool + "info '" + (dir / "alone").string() + "'", true);
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("file chime.wav, missing beside the game"), std::string::npos) << info.out;
    kl::test::ProcessRun beside = kl::test::RunCommand(
        tool + "info '" + std::string(KL_BINARY_DIR) + "/examples/Demo.app'", true);
    EXPECT_EQ(beside.out.find("missing"), std::string::npos) << beside.out;
    kl::test::ProcessRun unpack = kl::test::RunCommand(
        tool + "unpack '" + (dir / "alone").string() + "' -o '" + (dir / "src").string() + "'", true);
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
    ASSERT_FALSE(c.buttons.empty());
    c.buttons.resize(9, c.buttons[0]);
    f.cards[0] = kl::EncodeCardRecord(c);
    std::ofstream(dir / "kestrelite.dat", std::ios::binary) << kl::EncodeDataFile(f);
    kl::test::ProcessRun r =
        kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool check '" + dir.string() + "'", true);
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
    auto open = files.holdFile(dat.string(), uint64_t(1) << 30);
    ASSERT_TRUE(open);
    const std::string before(*open);
    std::ofstream(dir / "game.json") << R"({"name": "Tiny", "cards": []})";
    kl::test::ProcessRun r = kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool pack '" +
                                                      dir.string() + "' -o '" + dat.string() + "'",
                                                  true);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(fs::file_size(dat), before.size());
    EXPECT_EQ(std::string(*open), before);  // the bytes held: no fault, same bytes
    EXPECT_FALSE(fs::exists(dir / "kestrelite.dat.partial"));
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
    kl::test::ProcessRun pack = kl::test::RunCommand(
        tool + "pack '" + (dir / "src").string() + "' -o '" + (dir / "kestrelite.dat").string() + "'", true);
    ASSERT_EQ(pack.status, 0) << pack.out;
    kl::test::ProcessRun info = kl::test::RunCommand(tool + "info '" + dir.string() + "'", true);
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("Game: Caf\xC3\xA9\\x1b[2J\n"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find('\x1b'), std::string::npos);
}
