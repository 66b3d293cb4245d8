// kestrelite-tool sound: the samples the player plays for a movie's sound
// track, held against ffmpeg's own decoding of each kind of track; and a
// game's sound named as the game names it.
#include <gtest/gtest.h>

#include "formats/wav/WavFile.h"
#include "support/MovieFixtures.h"
#include "support/Process.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

// Runs the tool and decodes the WAV file it wrote. A failure is recorded without stopping here,
// and an empty sound is returned, so the caller's comparison still runs.
PcmSound ToolSound(const std::string& args, const fs::path& out) {
    ProcessRun r = RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool sound " + args + " -o '" +
                                  out.string() + "'",
                              true);
    EXPECT_EQ(r.status, 0) << args << ": " << r.out;
    auto pcm = DecodeWav(ReadAll(out));
    EXPECT_TRUE(pcm.has_value()) << args;
    return pcm ? *pcm : PcmSound{};
}

// The same samples as ffmpeg's, then at most silence to the movie's end.
void ExpectFfmpegSamples(const PcmSound& got, const fs::path& movie, int channels, int rate, const std::string& what) {
    const std::vector<int16_t> want = FfmpegSamples(movie);
    ASSERT_FALSE(want.empty()) << what;
    EXPECT_EQ(got.channels, channels) << what;
    EXPECT_EQ(got.sampleRate, rate) << what;
    // Extra samples are allowed but missing ones are not. The assertion also leaves the function
    // before the loop below could read past the end of got.
    ASSERT_GE(got.samples.size(), want.size()) << what;
    size_t differ = 0;
    // Mismatches are counted, so a wrong decoding gives one failure with its extent rather than
    // one for each sample.
    for (size_t i = 0; i < want.size(); ++i) differ += got.samples[i] != want[i];
    EXPECT_EQ(differ, 0u) << what << ": of " << want.size() << " samples";
    size_t after = 0;
    for (size_t i = want.size(); i < got.samples.size(); ++i) after += got.samples[i] != 0;
    EXPECT_EQ(after, 0u) << what;
    // Less than a tenth of a second may follow: for stereo at 22050 Hz that is 22050 / 10 * 2 =
    // 4410 samples, counted over both channels.
    EXPECT_LT(got.samples.size() - want.size(), size_t(rate / 10 * channels)) << what;
}

TEST(SoundTool, EachKindOfSoundTrackGivesFfmpegsSamples) {
#ifdef KL_NO_TOOL
    // The skip returns from the test, so the rest is compiled but not run.
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    for (const MovieCodec& c : kMovieCodecs) {
        auto movie = CodecMovie(c);
        ASSERT_TRUE(movie) << c.name;
        // The process id keeps test processes that run at the same time from writing the same
        // file.
        const fs::path out = MovieDir() / (std::string("tool-") + c.name + "-" + std::to_string(::getpid()) + ".wav");
        ExpectFfmpegSamples(ToolSound("'" + movie->string() + "'", out), *movie, c.stereo ? 2 : 1, 22050,
                            std::string(c.name) + " " + c.audio);
        fs::remove(out);
    }
}

TEST(SoundTool, AGamesSoundByItsNameAndANameTheGameLacks) {
#ifdef KL_NO_TOOL
    GTEST_SKIP() << "this build has no kestrelite-tool";
#endif
    const std::string demo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
    const fs::path out = MovieDir() / ("tool-chime-" + std::to_string(::getpid()) + ".wav");
    fs::create_directories(MovieDir());
    const fs::path chime = fs::path(demo) / "Contents/Resources/chime.wav";
    // The name Chime has to lead to chime.wav in the game's resources, which ffmpeg decodes
    // directly for the comparison.
    ExpectFfmpegSamples(ToolSound("'" + demo + "' Chime", out), chime, 1, 11025, "Chime");
    fs::remove(out);
    ProcessRun r = RunCommand(std::string(KL_BINARY_DIR) + "/kestrelite-tool sound '" + demo + "' Nothing -o '" +
                                  out.string() + "'",
                              true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("the game has no sound named \"Nothing\""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kl::test
