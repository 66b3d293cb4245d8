/*
 * Exercises the timers directly rather than through a timed script. The conversion from ticks is
 * checked as plain arithmetic, the commands are sent one by one through their keyword handlers,
 * and the mode, period and script of the timer are read back after them.
 */
#include <gtest/gtest.h>

#include "events/Support.h"
#include "events/Timers.h"

using namespace kl;

TEST(Timers, TicksConvertWithTheFixedFactor) {
    // Fractions of a millisecond are cut off towards zero: 2.5 ticks of 1000/60 ms are 41.67 and
    // give 41, and -1 gives -16, not -17.
    const std::pair<double, int> cases[] = {{1, 16}, {2, 33}, {3, 50}, {60, 1000}, {2.5, 41}, {0, 0}, {-1, -16}};
    for (auto [ticks, ms] : cases) EXPECT_EQ(TicksToTimerPeriod(ticks), ms) << ticks;
}

TEST(Timers, CommandsPauseResumeAdjustAndStop) {
    test::EventGame g;
    GameTimer& t = g.w().timers.MasterTimer;
    g.w().timers.TimerScript = "PRINT 1";
    t.setPeriod(1000);
    t.setMode(2);
    g.command("PAUSETIMER");
    EXPECT_EQ(t.mode(), 0);
    EXPECT_EQ(g.w().timers.TimerScript, "PRINT 1");
    g.command("ADJUSTTIMER 3");
    EXPECT_EQ(t.period(), 50);
    EXPECT_EQ(t.mode(), 0);  // a paused timer stays paused
    g.command("RESUMETIMER");
    EXPECT_EQ(t.mode(), 2);
    g.command("STOPTIMER");
    EXPECT_EQ(t.mode(), 0);
    EXPECT_EQ(g.w().timers.TimerScript, "");
    g.command("RESUMETIMER");  // ticks with an empty script
    EXPECT_EQ(t.mode(), 2);
}

TEST(Timers, FirstCardChangeArmsTheStartUpTimerOnce) {
    test::EventGame g;
    EXPECT_EQ(g.w().timers.ScriptTimer.mode(), 0);
    g.w().ChangeCard(1);
    EXPECT_EQ(g.w().timers.ScriptTimer.mode(), 1);
    g.platform.advanceTicks(1);
    EXPECT_EQ(g.w().timers.ScriptTimer.mode(), 0);
    g.w().ChangeCard(2);
    EXPECT_EQ(g.w().timers.ScriptTimer.mode(), 0);
}
