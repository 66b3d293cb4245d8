// kestrelite-tool test: the demo's own cases pass; a changed transcript fails
// showing the first differing record; a case without one is written as new.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"

namespace fs = std::filesystem;

namespace {

// Exit status 0 means that no case failed, 1 that one did, and 2 that the arguments were wrong.
// The arguments are added to the command as one string, without quotes.
kl::test::ProcessRun Tool(const std::string& args) {
    return kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool " + args, true);
}

const std::string kDemo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";

TEST(GoldenTranscripts, TheDemoCasesPass) {
    auto r = Tool("test " + kDemo + " " + std::string(KL_SOURCE_DIR) + "/examples/demo/tests");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ok   walkthrough\n"), std::string::npos) << r.out;
    // The count of passed cases is left out, so that cases can be added to the demo without a
    // change here.
    EXPECT_NE(r.out.find(" passed, 0 failed\n"), std::string::npos) << r.out;
}

TEST(GoldenTranscripts, ADifferenceFailsAndANewCaseIsWritten) {
    // The process number keeps two runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kl-golden-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path src = fs::path(KL_SOURCE_DIR) / "examples/demo/tests";
    fs::copy_file(src / "hint-and-quit.events", dir / "changed.events");
    {
        // The expected transcript with its hint text changed.
        std::ifstream in(src / "hint-and-quit.transcript");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find("drawer");
        // replace throws when the position is npos, so a demo transcript without the word has to
        // end the test here.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 6, "window");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the tool reads it.
        std::ofstream(dir / "changed.transcript") << text;
    }
    // This case gets events but no transcript, which makes it new.
    fs::copy_file(src / "hint-and-quit.events", dir / "fresh.events");

    auto r = Tool("test " + kDemo + " " + dir.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FAIL changed\n  record 5\n  expected: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("new fresh\n"), std::string::npos) << r.out;
    // A new case counts as passed: fresh is the one passed and changed the one failed.
    EXPECT_NE(r.out.find("1 passed, 1 failed\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "fresh.transcript"));

    // The update takes the actual run as the expected one, so the changed transcript is replaced
    // and the plain run after it passes.
    auto u = Tool("test " + kDemo + " " + dir.string() + " --update");
    EXPECT_EQ(u.status, 0) << u.out;
    auto again = Tool("test " + kDemo + " " + dir.string());
    EXPECT_EQ(again.status, 0) << again.out;
    fs::remove_all(dir);
}

// --update replaces a transcript that is a link with a file of its own,
// never writing where the link points.
TEST(GoldenTranscripts, UpdatingNeverWritesThroughALink) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    const fs::path dir = fs::path(KL_BINARY_DIR) / "golden_fixtures" / "linked";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "bashrc") << "mine";
    fs::copy_file(fs::path(KL_SOURCE_DIR) / "examples/demo/tests/hint-and-quit.events", dir / "case.events");
    // The link points at a file in the same folder, whose text then shows whether the update wrote
    // through the link.
    fs::create_symlink(dir / "bashrc", dir / "case.transcript");
    auto u = Tool("test " + kDemo + " " + dir.string() + " --update");
    EXPECT_EQ(u.status, 0) << u.out;
    std::ifstream in(dir / "bashrc");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
    EXPECT_FALSE(fs::is_symlink(dir / "case.transcript"));
    fs::remove_all(dir);
}

// A fresh folder of the build tree for one test.
fs::path Scratch(const std::string& name) {
    // Each test needs a name of its own, since a second call with the same name deletes the first
    // folder. The tests leave their folders behind, and the next run clears them.
    fs::path dir = fs::path(KL_BINARY_DIR) / "golden_fixtures" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& p) {
    // A file that cannot be opened gives an empty string, so a search in it fails in the caller.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A one-card game whose opening script keeps the preferences folder in a
// variable and prints it, packed into dir/game.
std::string PackedGameKeepingThePreferencesFolder(const fs::path& dir) {
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src/game.json")
        << R"({"format": "kestrelite-game-source 1", "globalScripts": {"openGame": "open.txt"}, "cards": [{"text": "hi"}]})";
    std::ofstream(dir / "src/open.txt") << "LETS prefs$ = PREFERENCESFOLDER$";
    // Only src is made above, so the game folder comes from the pack command. The caller gets that
    // folder, not the data file in it.
    auto packed = Tool("pack " + (dir / "src").string() + " -o " + (dir / "game/kestrelite.dat").string());
    EXPECT_EQ(packed.status, 0) << packed.out;
    return (dir / "game").string();
}

TEST(GoldenTranscripts, AGameThatCannotBeOpenedFails) {
    fs::path dir = Scratch("unopenable");
    std::ofstream(dir / "case.events") << "wait 1\n";
    // The case has no transcript and would otherwise count as new. A game that did not open must
    // leave none, or the failed run would become the expected result.
    auto r = Tool("test " + (dir / "no-such-game").string() + " " + dir.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("new case"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "case.transcript"));
}

TEST(GoldenTranscripts, ACaseIsTheSameOnEveryRunAndNamesItsNotes) {
    fs::path dir = Scratch("stable");
    const std::string game = PackedGameKeepingThePreferencesFolder(dir);
    fs::create_directories(dir / "cases");
    // No menu item is called Nowhere, which gives a note under the name of the case but does not
    // fail it.
    std::ofstream(dir / "cases/prefs.events") << "menu Nowhere\nwait 1\n";
    auto first = Tool("test " + game + " " + (dir / "cases").string());
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("new prefs\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("prefs: kestrelite: events line 1: no menu item Nowhere"), std::string::npos) << first.out;
    // The folder is written as $CASE, whatever the machine's paths.
    EXPECT_NE(ReadAll(dir / "cases/prefs.transcript").find(R"("prefs$":"$CASE/config/kestrelite/")"), std::string::npos)
        << ReadAll(dir / "cases/prefs.transcript");
    // The first run wrote the transcript and this one compares with it, so anything that changes
    // between runs would show as a failure.
    auto second = Tool("test " + game + " " + (dir / "cases").string());
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("ok   prefs\n"), std::string::npos) << second.out;
    EXPECT_FALSE(fs::exists(dir / "cases/.kestrelite-case-prefs"));
}

TEST(GoldenTranscripts, AFailureShowsTheStateKeysThatDifferAndTheExitStatus) {
    fs::path src = fs::path(KL_SOURCE_DIR) / "examples/demo/tests";
    fs::path dir = Scratch("state-difference");
    fs::copy_file(src / "walkthrough.events", dir / "walk.events");
    std::string text = ReadAll(src / "walkthrough.transcript");
    size_t at = text.find("\"haskey\":1");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 10, "\"haskey\":7");
    std::ofstream(dir / "walk.transcript") << text;
    fs::copy_file(src / "hint-and-quit.events", dir / "status.events");
    std::string quit = ReadAll(src / "hint-and-quit.transcript");
    at = quit.find("\"type\":\"quit\",\"status\":0");
    ASSERT_NE(at, std::string::npos);
    // The same records, but for a game that is expected to end with status 1.
    quit.replace(at, 25, "\"type\":\"quit\",\"status\":1");
    std::ofstream(dir / "status.transcript") << quit;

    auto r = Tool("test " + kDemo + " " + dir.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FAIL walk\n"), std::string::npos) << r.out;
    // The 7 comes from the edited transcript and the 1 from the run; the key is shown with the
    // object that holds it.
    EXPECT_NE(r.out.find("    numvars.haskey: expected 7, actual 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"numarrays\""), std::string::npos) << r.out;  // not the whole record
    EXPECT_NE(r.out.find("FAIL status\n  record"), std::string::npos) << r.out;
}

TEST(GoldenTranscripts, UsageErrorsExitWithTwo) {
    // Each of these has too few or too many arguments: test needs a game and a folder of cases,
    // check exactly one game.
    for (const char* args : {"test", "test Game.app", "check", "check a b"})
        EXPECT_EQ(Tool(args).status, 2) << args;
}

TEST(Check, TheDemoHasNoFindings) {
    auto r = Tool("check " + kDemo);
    EXPECT_EQ(r.status, 0) << r.out;
    auto j = Tool("check " + kDemo + " --json");
    EXPECT_EQ(j.status, 0);
    // With no findings the output is still a JSON array, an empty one.
    EXPECT_EQ(j.out, "[]\n");
}

}  // namespace
