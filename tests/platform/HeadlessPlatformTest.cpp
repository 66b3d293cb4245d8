#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

using namespace kl;

TEST(HeadlessTimers, CallBackEveryPeriodInVirtualTimeUntilStopped) {
    HeadlessPlatform p;
    auto t = p.createTimer();
    int fired = 0;
    t->setCallback([&] { ++fired; });
    t->start(100);
    p.advanceMicroseconds(950'000);
    EXPECT_EQ(fired, 9);
    t->stop();
    p.advanceMicroseconds(1'000'000);
    EXPECT_EQ(fired, 9);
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
