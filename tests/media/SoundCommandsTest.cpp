// PLAYSOUND, LOOPSOUND, STOPSOUND and SOUNDPLAYING on the headless platform,
// where a sound plays for its length in virtual time.
#include <gtest/gtest.h>

#include "media/SoundGame.h"

using namespace kl;
using test::SoundGame;
using test::SndOfTicks;

// SndOfTicks(30) makes 3000 samples at 6000 Hz, half a second, which is 30 ticks of virtual time.
// The name is an expression, and "bell" and "BELL" both find "Bell", so case does not count.
TEST(SoundCommands, PlaySoundStartsAndGoesOnAtOnceTheSoundEndsByItself) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    EXPECT_FALSE(a->prepared);
    g.run("PLAYSOUND \"be\" + \"ll\"\nLETN p = SOUNDPLAYING(\"BELL\")");
    EXPECT_EQ(g.platform.ticks(), 0);  // no wait
    EXPECT_EQ(g.num("p"), 1);
    EXPECT_TRUE(a->prepared);
    EXPECT_EQ(g.w().sounds.LastSound, a);
    // Checks both sides of the end: still playing at tick 29, over at tick 30. A sound that runs
    // out leaves no stop record.
    g.platform.advanceTicks(29);
    EXPECT_TRUE(a->IsPlaying());
    g.platform.advanceTicks(1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(g.sounds(), "play Bell");
}

TEST(SoundCommands, PlayingAPlayingSoundStartsItAgain) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    g.run("PLAYSOUND \"Bell\"");
    g.platform.advanceTicks(20);
    g.run("PLAYSOUND \"Bell\"");
    // 40 ticks after the first start a 30-tick sound would be over, so only a restart explains
    // that it still plays. The restart is recorded as a stop and a play.
    g.platform.advanceTicks(20);
    EXPECT_TRUE(a->IsPlaying());  // 20 of its 30 ticks since the restart
    EXPECT_EQ(g.sounds(), "play Bell, stop Bell, play Bell");
}

TEST(SoundCommands, AnUnknownNameIsAnErrorOnlyForPlaySound) {
    SoundGame g;
    g.add("Bell", SndOfTicks(30));
    g.run("LETS n$ = \"Gong\"\nPLAYSOUND n$\nLETN after = 1", "Card 1, Button 2");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.observer.errors[0].message, "Sound \"Gong\" can't be found.");
    EXPECT_EQ(g.observer.errors[0].location, "Card 1, Button 2");
    EXPECT_EQ(g.observer.errors[0].statement, "PLAYSOUND n$");
    EXPECT_EQ(g.num("after"), std::nullopt);  // the game has ended
    EXPECT_FALSE(g.game.Running);

    // A second game, because the error has ended the first one.
    SoundGame q;
    q.add("Bell", SndOfTicks(30));
    q.run("LOOPSOUND \"Gong\"\nSTOPSOUND \"Gong\"\nLETN p = SOUNDPLAYING(\"Gong\")");
    EXPECT_TRUE(q.observer.errors.empty());
    EXPECT_EQ(q.num("p"), 0);
    EXPECT_EQ(q.sounds(), "");  // nothing was started: LastSound is not set yet
}

TEST(SoundCommands, LoopSoundOfAnUnknownNameLoopsTheSoundLastPlayed) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    auto b = g.add("Drum", SndOfTicks(30));
    // "Drym" matches no sound, so the loop falls back to LastSound. That is Bell, though Drum was
    // started later, and Bell is stopped before it begins again as a loop.
    g.run("PLAYSOUND \"Bell\"\nLOOPSOUND \"Drum\"\nLOOPSOUND \"Drym\"");
    EXPECT_EQ(g.w().sounds.LastSound, a);  // LOOPSOUND does not change it
    g.platform.advanceTicks(600);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(g.sounds(), "play Bell, loop Drum, stop Bell, loop Bell");
}

TEST(SoundCommands, StopSoundStopsTheNamedSoundOrEverySound) {
    // Each row is a command and the playing flags expected after it, Bell first, then Drum. A name
    // that matches nothing acts like no name and stops both.
    const char* rows[][2] = {{"STOPSOUND \"Bell\"", "01"}, {"STOPSOUND ", "00"}, {"STOPSOUND \"Gong\"", "00"}};
    for (auto& row : rows) {
        SoundGame g;
        auto a = g.add("Bell", SndOfTicks(30));
        auto b = g.add("Drum", SndOfTicks(30));
        auto never = g.add("Gong2", SndOfTicks(30));
        g.run("PLAYSOUND \"Bell\"\nLOOPSOUND \"Drum\"\n" + std::string(row[0]));
        std::string playing = std::string(a->IsPlaying() ? "1" : "0") + (b->IsPlaying() ? "1" : "0");
        EXPECT_EQ(playing, row[1]) << row[0];
        EXPECT_FALSE(never->prepared) << "stopping a sound never played does not prepare it";
    }
}

TEST(SoundCommands, SoundPlayingOfNoSoundAsksWhetherAnySoundPlays) {
    SoundGame g;
    g.add("Bell", SndOfTicks(30));
    g.add("Drum", SndOfTicks(60));
    const std::string ask =
        "LETN any = SOUNDPLAYING(\"\")\nLETN bell = SOUNDPLAYING(\"Bell\")\nLETN none = SOUNDPLAYING(\"x\")";
    g.run(ask);
    EXPECT_EQ(*g.num("any") + *g.num("bell") + *g.num("none"), 0);
    g.run("PLAYSOUND \"Bell\"\nPLAYSOUND \"Drum\"");
    // At tick 45 Bell (30) is over and Drum (60) still plays. The unknown name "x" therefore gives
    // 1, the same answer as the empty name, while "Bell" gives 0.
    g.platform.advanceTicks(45);
    g.run(ask);
    EXPECT_EQ(g.num("any"), 1);
    EXPECT_EQ(g.num("bell"), 0);
    EXPECT_EQ(g.num("none"), 1);
}

TEST(SoundCommands, TwoSoundsOfOneNameTheFirstIsUsed) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    auto b = g.add("BELL", SndOfTicks(30));
    // Both names match without regard to case, so the order in which they were added decides, for
    // LOOPSOUND as for PLAYSOUND.
    g.run("PLAYSOUND \"bell\"\nLOOPSOUND \"Bell\"");
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->prepared);
}

TEST(SoundCommands, AnErrorInTheNameEndsTheRunBeforeTheSound) {
    SoundGame g;
    g.add("Bell", SndOfTicks(30));
    // Bell exists, but the whole name expression is evaluated first, so its failure leaves no
    // sound record.
    g.run("PLAYSOUND \"Bell\" + NOSUCH$(1)");
    EXPECT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.sounds(), "");
}
