/*
 * Drives timers by moving the headless platform's clock by hand, so no test waits in real time.
 * Mode 2 repeats; mode 1 fires once and drops to mode 0. The function given to the constructor
 * tells the timer whether a script is running, which holds its ticks back.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessPlatform.h"
#include "presentation/GameTimer.h"

using namespace kl;

TEST(GameTimer, FiresAtItsPeriodThenOnceThenStaysOff) {
    HeadlessPlatform p;
    GameTimer t(p, [] { return false; });
    int fired = 0;
    t.setAction([&] { ++fired; });
    t.setPeriod(100);
    t.setMode(2);
    p.advanceMicroseconds(950'000);
    // The period is in milliseconds: ticks at 100, 200 and so on to 900 fit into 950, the tenth
    // does not.
    EXPECT_EQ(fired, 9);
    t.setMode(1);
    p.advanceMicroseconds(1'000'000);
    EXPECT_EQ(fired, 10);  // once, then off
    EXPECT_EQ(t.mode(), 0);
}

TEST(GameTimer, TicksDoNotOverlap) {
    HeadlessPlatform p;
    GameTimer t(p, [] { return false; });
    int depth = 0, maxDepth = 0, fired = 0;
    t.setAction([&] {
        ++depth;
        ++fired;
        maxDepth = std::max(maxDepth, depth);
        // Moving the clock inside the action lets more ticks fall due while it still runs.
        if (fired < 3) p.advanceMicroseconds(50'000);  // a tick that takes longer than the period
        --depth;
    });
    t.setPeriod(10);
    t.setMode(2);
    p.advanceMicroseconds(200'000);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GT(fired, 3);
}

TEST(GameTimer, WhileAScriptRunsASingleTickWaitsAndARepeatingOneSkips) {
    HeadlessPlatform p;
    bool busy = true;
    GameTimer once(p, [&] { return busy; }), every(p, [&] { return busy; });
    int onceFired = 0, everyFired = 0;
    once.setAction([&] { ++onceFired; });
    every.setAction([&] { ++everyFired; });
    once.setPeriod(10);
    once.setMode(1);
    every.setPeriod(10);
    every.setMode(2);
    p.advanceMicroseconds(100'000);
    EXPECT_EQ(onceFired, 0);
    EXPECT_EQ(everyFired, 0);
    EXPECT_EQ(once.mode(), 1);  // still waiting for its turn
    busy = false;
    p.advanceMicroseconds(15'000);
    EXPECT_EQ(onceFired, 1);
    EXPECT_EQ(once.mode(), 0);
    // Ticks missed while busy are not made up: 15 ms has room for one period of 10.
    EXPECT_EQ(everyFired, 1);
}
