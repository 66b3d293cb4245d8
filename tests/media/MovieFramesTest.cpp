// Movies of the codecs of old QuickTime games, made by ffmpeg's encoders and
// played headless: the screenshot of the picture area shows, at the virtual
// moment, the frame ffmpeg itself decodes for that moment. Also a classic
// movie whose movie resource is in an AppleDouble file beside it.
#include <gtest/gtest.h>

#include <cmath>

#include "automation/Screenshot.h"
#include "automation/StateDump.h"
#include "media/Movie.h"
#include "support/MovieFixtures.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 64, kH = 48;

struct FrameGame : TestGame {
    FrameGame() {
        w().RootFolder = MovieDir().string();
        w().ChangeCard(1);
    }
    // The picture area's pixels where a movie loaded at window (10, 10) lies.
    std::vector<uint32_t> shownMovie() {
        w().ServiceMovie();
        Picture shot = PictureArea(platform.window(), game);
        std::vector<uint32_t> px;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px.push_back(shot.pixel(5 + x, 5 + y));
        return px;
    }
};

// The frame shown is ffmpeg's frame n, and nearer to it than to its neighbours.
void ExpectFfmpegFrame(const fs::path& movie, const std::vector<uint32_t>& shown, int n, const std::string& what) {
    const std::vector<uint32_t> want = FfmpegFrame(movie, n);
    ASSERT_EQ(want.size(), size_t(kW * kH)) << what << ": ffmpeg gave no frame " << n;
    const double d = MeanDifference(shown, want);
    // Exact for the RGB and palette codecs; YUV conversions differ by rounding.
    EXPECT_LT(d, 2.0) << what << ": frame " << n;
    for (int other : {n - 1, n + 1}) {
        const std::vector<uint32_t> o = FfmpegFrame(movie, other);
        if (o.size() == want.size() && MeanDifference(o, want) > 1.0) {
            EXPECT_LT(d, MeanDifference(shown, o)) << what << ": nearer to frame " << other;
        }
    }
}

class MovieCodecFrames : public ::testing::TestWithParam<MovieCodec> {};

TEST_P(MovieCodecFrames, TheScreenshotShowsFfmpegsFrameOfTheVirtualMoment) {
    const MovieCodec& c = GetParam();
    auto movie = CodecMovie(c);
    ASSERT_TRUE(movie) << "ffmpeg cannot make " << c.name << " (scripts/install-deps.sh)";
    FrameGame g;
    g.run("LOADMOVIE 1 | \"" + movie->filename().string() + "\" | 10 | 10 | 0\nPLAYMOVIE 1");
    ASSERT_TRUE(g.game.Running) << c.name << ": " << g.lastError();
    EXPECT_EQ(g.w().movie.TheMovie->naturalWidth(), kW);
    EXPECT_EQ(g.w().movie.TheMovie->naturalHeight(), kH);
    ExpectFfmpegFrame(*movie, g.shownMovie(), 0, c.name);
    // A quarter of a second in: the third frame (0.2 to 0.3 seconds).
    g.run("WAIT 15");
    ExpectFfmpegFrame(*movie, g.shownMovie(), 2, c.name);
    // Stopped, it keeps that frame; at its end it shows its last.
    g.run("STOPMOVIE\nWAIT 30");
    ExpectFfmpegFrame(*movie, g.shownMovie(), 2, c.name);
    g.run("PLAYMOVIE 1\nWAIT 60");
    EXPECT_FALSE(g.w().movie.TheMovie->isPlaying());
    ExpectFfmpegFrame(*movie, g.shownMovie(), 4, c.name);
    // Taken away, the card shows again.
    g.run("KILLMOVIE 1");
    for (uint32_t p : g.shownMovie()) ASSERT_EQ(p, 0xFFFFFFu) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Codecs, MovieCodecFrames, ::testing::ValuesIn(kMovieCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovieFrames, TheStateRecordHasTheMovieAndALoopGoesRound) {
    auto movie = CodecMovie(kMovieCodecs[3]);
    ASSERT_TRUE(movie);
    FrameGame g;
    EXPECT_FALSE(DumpState(g.game).contains("movie"));
    g.run("LOADMOVIE 1 | \"" + movie->filename().string() + "\" | 10 | 20 | 1\nLOOPMOVIE\nPLAYMOVIE 1\nWAIT 40");
    Json m = DumpState(g.game)["movie"];
    EXPECT_EQ(m["path"], (MovieDir() / movie->filename()).string());
    EXPECT_EQ(m["left"], 20);
    EXPECT_EQ(m["top"], 10);
    EXPECT_EQ(m["width"], kW);
    EXPECT_EQ(m["height"], kH + ControllerBarHeight);
    EXPECT_EQ(m["visible"], true);
    EXPECT_EQ(m["playing"], true);
    EXPECT_EQ(m["looping"], true);
    // 40 ticks into a loop of a little over 30 (the sound track's last packet).
    const double length = g.w().movie.TheMovie->duration();
    EXPECT_EQ(m["position"], int(std::floor((40.0 / 60 - length) * 60 + 1e-6)));
    g.run("KILLMOVIE 1");
    EXPECT_FALSE(DumpState(g.game).contains("movie"));
}

TEST(MovieFrames, AClassicMovieTakesItsMovieResourceFromTheAppleDoubleFileBesideIt) {
    auto movie = CodecMovie(kMovieCodecs[2]);
    ASSERT_TRUE(movie);
    // ffmpeg writes the movie atom last: the data fork is what comes before.
    const std::string whole = ReadAll(*movie);
    size_t at = 0, moovAt = std::string::npos;
    while (at + 8 <= whole.size()) {
        uint32_t size = uint32_t(uint8_t(whole[at])) << 24 | uint32_t(uint8_t(whole[at + 1])) << 16 |
                        uint32_t(uint8_t(whole[at + 2])) << 8 | uint8_t(whole[at + 3]);
        if (whole.compare(at + 4, 4, "moov") == 0) moovAt = at;
        if (size < 8) break;
        at += size;
    }
    ASSERT_NE(moovAt, std::string::npos);
    const fs::path dir = MovieDir() / ("classic-" + std::to_string(::getpid()));
    fs::create_directories(dir / "__MACOSX");
    std::ofstream(dir / "beside.mov", std::ios::binary) << whole.substr(0, moovAt);
    std::ofstream(dir / "._beside.mov", std::ios::binary) << AppleDoubleWithMoov(whole.substr(moovAt));
    std::ofstream(dir / "zipped.mov", std::ios::binary) << whole.substr(0, moovAt);
    std::ofstream(dir / "__MACOSX" / "._zipped.mov", std::ios::binary) << AppleDoubleWithMoov(whole.substr(moovAt));
    std::ofstream(dir / "alone.mov", std::ios::binary) << whole.substr(0, moovAt);
    for (const char* name : {"beside.mov", "zipped.mov"}) {
        FrameGame g;
        g.w().RootFolder = dir.string();
        g.run(std::string("LOADMOVIE 1 | \"") + name + "\" | 10 | 10 | 0\nPLAYMOVIE 1\nWAIT 15");
        ASSERT_TRUE(g.game.Running) << name << ": " << g.lastError();
        EXPECT_NEAR(g.w().movie.TheMovie->duration(), 0.5, 0.01) << name;
        ExpectFfmpegFrame(*movie, g.shownMovie(), 2, name);
    }
    // With no resource fork the movie cannot be opened: the engine's fault report.
    FrameGame g;
    g.w().RootFolder = dir.string();
    g.run("LOADMOVIE 1 | \"alone.mov\" | 10 | 10 | 0");
    EXPECT_FALSE(g.game.Running);
    EXPECT_NE(g.lastError().find("UnsupportedFormatException"), std::string::npos) << g.lastError();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kl::test
