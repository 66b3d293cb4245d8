/*
 * Runs timer scripts against virtual time: a test opens a card, runs a script that sets up a
 * timer, moves the headless platform forward by ticks and then reads script variables or the
 * timer's own state. A timer's body runs only as time is advanced, so a variable it sets has no
 * value before the first period ends.
 */
#include <gtest/gtest.h>

#include "events/Support.h"

using namespace kl;

TEST(TimerScripts, OnTimerTicksAtItsPeriodAcrossCardChanges) {
    test::EventGame g;
    g.w().ChangeCard(1);
    g.run("ON TIMER(60)\nLETN n = n + 1\nEND TIMER");
    EXPECT_EQ(g.w().timers.MasterTimer.period(), 1000);
    EXPECT_EQ(g.num("n"), std::nullopt);  // the body does not run now
    // Five periods of 60 ticks plus one tick, so the count of 5 does not hang on the exact edge of
    // the fifth period.
    g.platform.advanceTicks(5 * 60 + 1);
    EXPECT_EQ(g.num("n"), 5);
    g.w().ChangeCard(2);
    g.platform.advanceTicks(2 * 60);
    EXPECT_EQ(g.num("n"), 7);
    g.run("PAUSETIMER");
    g.platform.advanceTicks(5 * 60);
    EXPECT_EQ(g.num("n"), 7);
    g.run("RESUMETIMER");
    g.platform.advanceTicks(60);
    EXPECT_EQ(g.num("n"), 8);
}

TEST(TimerScripts, TickLocationIsTheCurrentCardsAndAnErrorStopsTheTimer) {
    test::EventGame g;
    g.w().ChangeCard(2);
    g.run("ON TIMER(3)\nFAIL\nEND TIMER");
    EXPECT_EQ(g.w().timers.MasterTimer.period(), 50);
    g.platform.advanceTicks(4);
    EXPECT_EQ(g.firstErrorLocation(), "Card 2, Timer 1");
    EXPECT_EQ(g.w().timers.MasterTimer.mode(), 0);
    EXPECT_EQ(g.w().timers.TimerScript, "");
    EXPECT_EQ(g.observer.errors.size(), 1u);
}

TEST(TimerScripts, ASecondOnTimerReplacesTheFirst) {
    test::EventGame g;
    g.w().ChangeCard(1);
    g.run("ON TIMER(60)\nLETN a = a + 1\nEND TIMER\nON TIMER(30)\nLETN b = b + 1\nEND TIMER");
    // 61 ticks cover two periods of 30, hence b is 2; a stays unset because its timer was replaced
    // before any time passed.
    g.platform.advanceTicks(60 + 1);
    EXPECT_EQ(g.num("a"), std::nullopt);
    EXPECT_EQ(g.num("b"), 2);
}

TEST(TimerScripts, NoTickStartsWhileAnotherScriptRuns) {
    test::EventGame g;
    g.w().ChangeCard(1);
    g.run("ON TIMER(1)\nLETN n = n + 1\nEND TIMER");
    // A long script lets virtual time pass inside itself: the ticks wait.
    g.w().engine.runDepth++;
    g.platform.advanceTicks(30);
    g.w().engine.runDepth--;
    EXPECT_EQ(g.num("n"), std::nullopt);
    g.platform.advanceTicks(2);
    EXPECT_GE(g.num("n"), 1);
}
