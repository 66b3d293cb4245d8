// Sounds that must finish, card sounds, QuickTime sounds, damaged sounds and
// the window's Close.
#include <gtest/gtest.h>

#include "media/SoundGame.h"
#include "formats/quicktime/MovieDuration.h"

using namespace kl;
using test::MovieOf;
using test::SndOfTicks;
using test::SoundGame;

TEST(SoundWait, AWaitingPlaySoundReturnsWhenTheSoundHasEnded) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(45));
    // The clock leaves zero before the sound starts, so the result shows that the wait counts from
    // the start of play: 10 + 45 = 55.
    g.platform.advanceTicks(10);
    g.w().PlaySound("Bell", true);
    EXPECT_EQ(g.platform.ticks(), 55);
    EXPECT_FALSE(a->IsPlaying());
}

TEST(SoundWait, ACardSoundThatIsWaitedForIsNotLooped) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    // The card names the sound in lower case while the log below says Bell, so the lookup has to
    // ignore case.
    g.card(2).PlaySound = "bell";
    g.card(2).SoundWaitFinished = true;
    // Looping is set together with waiting to pin which one wins: the log must hold a single play
    // and no loop.
    g.card(2).SoundLooping = true;
    g.card(2).Scripts[kCardOpen] = test::Script("LETN t = TICKS");
    g.w().ChangeCard(1);
    g.w().ChangeCard(2);
    EXPECT_EQ(g.num("t"), 30);  // the open script follows the whole sound
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(g.sounds(), "play Bell");

    SoundGame loops;
    auto b = loops.add("Bell", SndOfTicks(30));
    loops.card(1).PlaySound = "Bell";
    loops.card(1).SoundLooping = true;
    loops.w().ChangeCard(1);
    // 300 ticks are ten lengths of the 30-tick sound, so only a loop can still be playing
    // afterwards.
    loops.platform.advanceTicks(300);
    EXPECT_TRUE(b->IsPlaying());
    // A looping card sound is started once as a plain sound, then stopped and looped. The whole
    // log is compared, so a change in the order of these steps fails here.
    EXPECT_EQ(loops.sounds(), "play Bell, stop Bell, loop Bell");
}

TEST(SoundWait, AQuickTimeSoundIsFinishedWithinATenthOfASecondOfItsFirstTrack) {
    SoundGame g;
    // The movie header says 3 seconds; the first track, which counts, 2.
    auto m = g.add("Theme", test::FfmpegMovie(2.0, 3.0), true);
    g.w().PlaySound("Theme", true);
    EXPECT_DOUBLE_EQ(m->movieDuration, 2.0);
    // The wait ends a tenth of a second early and 60 ticks make a second: (2.0 - 0.1) * 60 = 114.
    // Waiting on the 3-second header would have given 174.
    EXPECT_EQ(g.platform.ticks(), 114);  // 1.9 seconds
    EXPECT_TRUE(m->IsAtEnd());
    EXPECT_EQ(g.sounds(), "play Theme");
    // SOUNDPLAYING follows the player itself, which plays to the movie's end.
    g.platform.advanceTicks(60);  // 2.9 seconds
    // The clock is at 114 + 60 = 174 ticks, past the first track but short of the movie's 180, so
    // the sound still counts as playing. Seven more ticks make 181.
    g.run("LETN p = SOUNDPLAYING(\"Theme\")");
    EXPECT_EQ(g.num("p"), 1);
    g.platform.advanceTicks(7);  // past 3 seconds
    g.run("LETN p = SOUNDPLAYING(\"Theme\")");
    EXPECT_EQ(g.num("p"), 0);
    m->Stop();
    EXPECT_FALSE(m->IsAtEnd());  // back at the beginning
    EXPECT_FALSE(g.add("Snd", SndOfTicks(6))->IsAtEnd());
}

TEST(SoundWait, ASeparateSoundFileIsPlayedFromItsFolder) {
    SoundGame g;
    std::string path = std::string(KL_SOURCE_DIR) + "/examples/demo/beside/chime.wav";
    // With empty data the sound has to come from the path, which starts at the source directory so
    // that the test does not depend on where it is run.
    auto s = g.add("Chime", "", true, path);
    g.w().PlaySound("Chime", true);
    EXPECT_EQ(g.platform.ticks(), 12);  // 0.3 seconds of WAVE less the tenth
    EXPECT_TRUE(g.observer.errors.empty());
    EXPECT_TRUE(s->prepared);
}

TEST(SoundWait, SoundsThatCannotBePreparedEndTheGameWithAClearError) {
    struct Case {
        // The error text is kept without its ending, because the same failure ends in
        // (ExecuteScript) or (PlaySound) depending on where the sound was started.
        std::string data, file, error;
    } cases[] = {
        {std::string("\x00\x01snd", 5), "", "UnsupportedFormatException"},  // a damaged resource
        {"not a sound at all", "", "UnsupportedFormatException"},
        {"", "/nonexistent/theme.mov", "NilObjectException"},  // a missing separate file
    };
    for (const Case& c : cases) {
        // In a script: the engine's fault handler reports it with the statement.
        SoundGame g;
        g.add("Bad", c.data, false, c.file);
        g.run("PLAYSOUND \"Bad\"\nLETN after = 1", "Card 1, Open Card Event");
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.error;
        EXPECT_EQ(g.observer.errors[0].message, c.error + " (ExecuteScript)");
        EXPECT_EQ(g.observer.errors[0].statement, "PLAYSOUND \"Bad\"");
        // The variable was never set, which proves that the script stopped at the failing
        // statement.
        EXPECT_EQ(g.num("after"), std::nullopt);
        // A sound that failed to start must not be remembered as the last one.
        EXPECT_EQ(g.w().sounds.LastSound, nullptr);

        // A card's own sound has no script around it: reported the same way.
        SoundGame card;
        card.add("Bad", c.data, false, c.file);
        card.card(1).PlaySound = "Bad";
        card.card(1).SoundLooping = true;
        card.w().ChangeCard(1);
        // Looping is set too, yet one error is expected: the failed play must not be followed by a
        // second report from the loop.
        ASSERT_EQ(card.observer.errors.size(), 1u) << c.error;
        EXPECT_EQ(card.observer.errors[0].message, c.error + " (PlaySound)");
        EXPECT_FALSE(card.game.Running);
    }
}

TEST(SoundWait, AMissingSeparateFileIsNamedOnceAndTheAlertStays) {
    SoundGame g;
    auto s = g.add("Theme", "", true, "/nonexistent/theme.mov");
    // The path is what gets opened, while this name is what the message and the transcript record
    // show.
    s->fileName = "theme.mov";
    testing::internal::CaptureStderr();
    g.run("PLAYSOUND \"Theme\"");
    g.game.Running = true;  // the error ended the game; a second try
    g.run("LOOPSOUND \"Theme\"");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("sound \"Theme\" needs the file \"theme.mov\""), std::string::npos) << err;
    // The second search starts one character after the first hit, so finding nothing means that
    // the second try added no message. The single transcript record below checks the same.
    EXPECT_EQ(err.find("needs the file", err.find("needs the file") + 1), std::string::npos) << err;  // once
    auto records = g.platform.transcript().ofType("sound");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["action"], "missing");
    EXPECT_EQ(records[0]["file"], "theme.mov");
    ASSERT_FALSE(g.observer.errors.empty());
    EXPECT_EQ(g.observer.errors[0].message, "NilObjectException (ExecuteScript)");
}

TEST(SoundWait, ClosingTheWindowStopsEverySoundBeforeTheCloseScripts) {
    SoundGame g;
    auto a = g.add("Bell", SndOfTicks(30));
    // The close script stores what is playing at the moment it runs, so a 0 later proves that the
    // stop came first.
    g.card(1).Scripts[kCardClose] = test::Script("LETN during = SOUNDPLAYING(\"\")");
    g.w().ChangeCard(1);
    // No sound called x exists, yet the log shows Bell stopped and looped once more for the third
    // command. The final stop in the log comes from the window closing.
    g.run("LOOPSOUND \"Bell\"\nPLAYSOUND \"Bell\"\nLOOPSOUND \"x\"");
    g.w().onClose();
    EXPECT_EQ(g.num("during"), 0);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(g.sounds(), "loop Bell, stop Bell, play Bell, stop Bell, loop Bell, stop Bell");
}

TEST(MovieDuration, HeadersOfEitherVersionAndDamagedMovies) {
    EXPECT_DOUBLE_EQ(*MovieTrackDuration(MovieOf(1.5)), 1.5);
    std::string movie = MovieOf(2.0);
    for (size_t cut = 0; cut < movie.size(); ++cut) MovieTrackDuration(movie.substr(0, cut));  // never out of bounds
    EXPECT_FALSE(MovieTrackDuration(movie.substr(0, 40)));
    // A size that claims more than the file holds.
    std::string big = movie;
    big[35] = '\x7f';
    // Either no duration or the true 2.0 is accepted here; only a wrong number read through the
    // bad size fails.
    EXPECT_FALSE(MovieTrackDuration(big).has_value() && *MovieTrackDuration(big) != 2.0);
    // Version 1: 64-bit times.
    std::string mvhd = std::string("\x01\0\0\0", 4) + std::string(16, '\0') + test::Be32(1000) + test::Be32(0) +
                       test::Be32(2500) + std::string(80, '\0');
    // The time scale is 1000 and the 64-bit duration is written as a high half of 0 and a low half
    // of 2500, so 2500 / 1000 = 2.5 seconds.
    EXPECT_DOUBLE_EQ(*MovieTrackDuration(test::Atom("moov", test::Atom("mvhd", mvhd))), 2.5);
    EXPECT_FALSE(SoundFileDuration("RIFF"));
}
