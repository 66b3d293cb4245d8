// FFmpeg's libraries are loaded for a movie and closed again after the last
// one has gone (they and what they pull in take some 25 MB), and a WAVE file
// played as a QuickTime sound does not load them at all.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "formats/snd/LibAv.h"
#include "formats/wav/WavFile.h"
#include "media/MovieSound.h"
#include "media/SoundGame.h"
#include "support/MovieFixtures.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

// Whether this process maps libavformat (Linux; elsewhere the loader's word).
bool MapsLibAvFormat() {
    std::ifstream maps("/proc/self/maps");
    if (!maps) return LibAvLoaded();
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavformat") != std::string::npos) return true;
    return false;
}

std::string LoadAndPlay(const fs::path& movie) {
    return "LOADMOVIE 1 | \"" + movie.filename().string() + "\" | 10 | 10 | 0\nPLAYMOVIE 1";
}

TEST(MediaLibraries, AreClosedAfterTheLastMovieAndOpenedAgainForTheNext) {
    auto movie = CodecMovie(kMovieCodecs[5]);
    ASSERT_TRUE(movie) << "ffmpeg cannot make movies (scripts/install-deps.sh)";
    ASSERT_TRUE(CloseUnusedLibAv());
    TestGame g;
    g.w().RootFolder = MovieDir().string();
    g.w().ChangeCard(1);
    g.run(LoadAndPlay(*movie) + "\nWAIT 15");
    ASSERT_TRUE(g.game.Running) << g.lastError();
    // Held while the movie is there: nothing closes them.
    EXPECT_FALSE(CloseUnusedLibAv());
    EXPECT_TRUE(MapsLibAvFormat());
    g.run("KILLMOVIE 1");
    // Closed by themselves a little after the last use.
    const auto until = std::chrono::steady_clock::now() + kLibAvKeepAfterUse + std::chrono::seconds(10);
    while (LibAvLoaded() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(LibAvLoaded());
    EXPECT_FALSE(MapsLibAvFormat());
    // The next movie loads them again and shows its frames.
    g.run(LoadAndPlay(*movie) + "\nWAIT 15");
    ASSERT_TRUE(g.game.Running) << g.lastError();
    g.w().ServiceMovie();
    const Picture* frame = g.w().movie.TheMovie->currentFrame();
    ASSERT_TRUE(frame);
    std::vector<uint32_t> shown(frame->pixels().begin(), frame->pixels().end());
    EXPECT_LT(MeanDifference(shown, FfmpegFrame(*movie, 2)), 2.0);
    // A movie replaced by another keeps them; the end of the game lets them go.
    g.run(LoadAndPlay(*movie));
    EXPECT_FALSE(CloseUnusedLibAv());
    g.run("KILLMOVIE 1");
    EXPECT_TRUE(CloseUnusedLibAv());
}

TEST(MediaLibraries, AWaveFileAsAQuickTimeSoundNeedsNoFfmpeg) {
    PcmSound pcm;
    pcm.sampleRate = 11025;
    pcm.channels = 1;
    pcm.bitsPerSample = 8;
    for (int i = 0; i < 11025 / 2; ++i) pcm.samples.push_back(int16_t(((i % 50) - 25) * 1024));
    const fs::path dir = MovieDir() / ("wave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "beep.wav", std::ios::binary) << EncodeWav(pcm);
    ASSERT_TRUE(CloseUnusedLibAv());
    SoundGame g;
    auto s = g.add("Beep", "", true, (dir / "beep.wav").string());
    g.run("PLAYSOUND \"Beep\"\nLETN p = SOUNDPLAYING(\"Beep\")");
    ASSERT_TRUE(g.game.Running) << g.lastError();
    EXPECT_EQ(g.num("p"), 1);
    EXPECT_DOUBLE_EQ(s->movieDuration, 5512.0 / 11025);
    EXPECT_FALSE(LibAvLoaded());
    // Its samples are those FFmpeg gives for the file.
    auto samples = SoundSamples(*s, g.platform.files(), nullptr);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->samples, FfmpegSamples(dir / "beep.wav"));
    EXPECT_EQ(samples->bitsPerSample, 16);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kl::test
