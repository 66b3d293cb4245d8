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

// Standard error is read as well, so r.out holds the tool's complaints when an expectation prints
// it.
kl::test::ProcessRun Tool(const std::string& args) {
    return kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool " + args, true);
}

const std::string kDemo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";

TEST(GoldenTranscripts, TheDemoCasesPass) {
    auto r = Tool("test " + kDemo + " " + std::string(KL_SOURCE_DIR) + "/examples/demo/tests");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ok   walkthrough\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" passed, 0 failed\n"), std::string::npos) << r.out;
}

// Makes two cases from one events file: "changed" has an altered transcript and "fresh" has none.
// Three runs follow on the same folder, each relying on what the one before left there.
TEST(GoldenTranscripts, ADifferenceFailsAndANewCaseIsWritten) {
    fs::path dir = fs::temp_directory_path() / ("kl-golden-" + std::to_string(::getpid()));
    // Clears whatever an earlier process with the same id left, since copy_file fails when its
    // target exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path src = fs::path(KL_SOURCE_DIR) / "examples/demo/tests";
    fs::copy_file(src / "hint-and-quit.events", dir / "changed.events");
    {
        // The expected transcript with its hint text changed.
        std::ifstream in(src / "hint-and-quit.transcript");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find("drawer");
        // Without this stop, replace would throw on npos if the demo's hint no longer had the
        // word.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 6, "window");
        std::ofstream(dir / "changed.transcript") << text;
    }
    fs::copy_file(src / "hint-and-quit.events", dir / "fresh.events");

    auto r = Tool("test " + kDemo + " " + dir.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FAIL changed\n  record 4\n  expected: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("new fresh\n"), std::string::npos) << r.out;
    // The new case counts as passed, so the exit status of 1 comes from "changed" alone.
    EXPECT_NE(r.out.find("1 passed, 1 failed\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "fresh.transcript"));

    // The update accepts the current output as expected, so the plain run after it must pass with
    // no mismatch left.
    auto u = Tool("test " + kDemo + " " + dir.string() + " --update");
    EXPECT_EQ(u.status, 0) << u.out;
    auto again = Tool("test " + kDemo + " " + dir.string());
    EXPECT_EQ(again.status, 0) << again.out;
    fs::remove_all(dir);
}

// Status 2 keeps wrong usage apart from status 1, a failed case. The arguments cover both too few
// and too many.
TEST(GoldenTranscripts, UsageErrorsExitWithTwo) {
    for (const char* args : {"test", "test Game.app", "check", "check a b"})
        EXPECT_EQ(Tool(args).status, 2) << args;
}

TEST(Check, TheDemoHasNoFindings) {
    auto r = Tool("check " + kDemo);
    EXPECT_EQ(r.status, 0) << r.out;
    auto j = Tool("check " + kDemo + " --json");
    EXPECT_EQ(j.status, 0);
    // Compared whole, with standard error included, so any stray message would fail this too.
    EXPECT_EQ(j.out, "[]\n");
}

}  // namespace
