#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

using namespace kl;

TEST(HeadlessTimers, FireAtTheirPeriodInVirtualTime) {
    HeadlessPlatform p;
    auto t = p.createTimer();
    int fired = 0;
    t->setAction([&] { ++fired; });
    t->setPeriod(100);
    t->setMode(2);
    p.advanceMicroseconds(950'000);
    EXPECT_EQ(fired, 9);
    t->setMode(1);
    p.advanceMicroseconds(1'000'000);
    EXPECT_EQ(fired, 10);  // once, then off
    EXPECT_EQ(t->mode(), 0);
}

TEST(HeadlessTimers, TicksDoNotOverlap) {
    HeadlessPlatform p;
    auto t = p.createTimer();
    int depth = 0, maxDepth = 0, fired = 0;
    t->setAction([&] {
        ++depth;
        ++fired;
        maxDepth = std::max(maxDepth, depth);
        if (fired < 3) p.advanceMicroseconds(50'000);  // a tick that takes longer than the period
        --depth;
    });
    t->setPeriod(10);
    t->setMode(2);
    p.advanceMicroseconds(200'000);
    EXPECT_EQ(maxDepth, 1);
}

TEST(HeadlessDialogs, TakeQueuedAnswersThenDefaults) {
    HeadlessPlatform p;
    p.headlessDialogs().queue({DialogAnswer::Cancel, ""});
    MessageBoxRequest req;
    req.message = "Sure?";
    req.action = "OK";
    req.cancel = "Cancel";
    EXPECT_EQ(p.dialogs().messageBox(req), "Cancel");
    EXPECT_EQ(p.dialogs().messageBox(req), "OK");
    ASSERT_EQ(p.transcript().ofType("alert").size(), 2u);
    EXPECT_EQ(p.transcript().ofType("alert")[0]["answer"], "Cancel");
    EXPECT_EQ(p.transcript().ofType("alert")[0]["default"], false);
    EXPECT_EQ(p.transcript().ofType("alert")[1]["default"], true);
}

TEST(StdFileSystem, ExecutablePathNamesTheRunningProgram) {
    StdFileSystem files;
    const std::string exe = files.executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(files.exists(exe)) << exe;
    EXPECT_FALSE(files.isDirectory(exe)) << exe;
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "test_platform") << exe;
}
