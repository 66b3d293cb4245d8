/*
 * Checks the headless platform, which replaces real time, dialogs and windows with ones a test
 * controls. Timers fire only as the virtual clock is advanced, dialogs take queued answers before
 * falling back to defaults, and a window's surface is made on demand. One test also checks the
 * path of the running program on the real file system.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/HeadlessPlatform.h"

using namespace kl;

TEST(HeadlessTimers, CallBackEveryPeriodInVirtualTimeUntilStopped) {
    HeadlessPlatform p;
    auto t = p.createTimer();
    int fired = 0;
    t->setCallback([&] { ++fired; });
    t->start(100);
    // The period is in milliseconds and the advance in microseconds: 950 ms hold nine whole
    // periods of 100 ms, the last ending at 900.
    p.advanceMicroseconds(950'000);
    EXPECT_EQ(fired, 9);
    t->stop();
    p.advanceMicroseconds(1'000'000);
    EXPECT_EQ(fired, 9);
}

TEST(HeadlessDialogs, TakeQueuedAnswersThenDefaults) {
    HeadlessPlatform p;
    // One answer is queued for two questions, so the second falls back to the default action. The
    // transcript's default flag tells the two apart.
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
    // The expected name is that of the test binary, so renaming the build target breaks this line.
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "test_platform") << exe;
}

// The surface is made on first use: whatever sizing and erasing came before,
// it shows what an eagerly made surface would.
TEST(HeadlessWindowSurface, SizedAndErasedBeforeUseShowsWhatItWouldHaveShown) {
    const Color red{200, 0, 0}, blue{0, 0, 200};
    using Steps = std::function<void(kl::Window&)>;
    const std::pair<const char*, Steps> cases[] = {
        {"untouched", [](kl::Window&) {}},
        {"lower", [](kl::Window& w) { w.setSize(550, 301); }},
        {"erased, then higher", [&](kl::Window& w) {
             // The colour is set before the window grows, so the lazy surface must remember it and
             // fill the added rows as the eager one did.
             w.setBackgroundColor(red);
             w.setSize(560, 400);
         }},
        {"erased, higher, erased again", [&](kl::Window& w) {
             w.setBackgroundColor(red);
             w.setSize(500, 400);
             w.setBackgroundColor(blue);
         }},
    };
    for (const auto& [name, steps] : cases) {
        kl::HeadlessWindow lazy, eager;
        eager.surface();  // made at once
        steps(lazy);
        steps(eager);
        EXPECT_TRUE(lazy.surface() == eager.surface()) << name;
        // Matching each other is not enough, as both surfaces could have missed the resize; the
        // size is also checked against the window.
        EXPECT_EQ(lazy.surface().width(), lazy.geometry().width) << name;
        EXPECT_EQ(lazy.surface().height(), lazy.geometry().height) << name;
    }
}
