// The movie control in the offscreen Qt window: the core decodes the movie
// and draws it into the window's surface, so the window shows, for every
// codec of old QuickTime movies, the frame ffmpeg itself decodes for the
// moment the movie stopped at; also its place, its stop, its loop and its
// removal.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <functional>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/presentation/QtGame.h"
#include "support/MovieFixtures.h"
#include "support/QtPump.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

struct MovieQtGame : QtGame {
    MovieQtGame() : QtGame(2) {
        w().RootFolder = MovieDir().string();
        platform.qtDialogs().setAutomated(true);  // the error alert takes its default button
        w().ChangeCard(1);
    }
    void run(const std::string& readable) { w().ExecuteScript(Script(readable), "Card 1, Button 1"); }
    MoviePlayer& movie() { return *w().movie.TheMovie; }
    QImage window() { return qt().canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor at(int x, int y) { return QColor(window().pixel(x, y)); }
    // The window's pixels of a 64 x 48 movie at (x, y).
    std::vector<uint32_t> shown(int x, int y) {
        QImage img = window();
        std::vector<uint32_t> px;
        for (int j = 0; j < 48; ++j)
            for (int i = 0; i < 64; ++i) px.push_back(img.pixel(x + i, y + j) & 0xFFFFFF);
        return px;
    }
};

bool Reddish(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }

class QtMovieCodecs : public ::testing::TestWithParam<MovieCodec> {};

TEST_P(QtMovieCodecs, TheWindowShowsFfmpegsFrameOfTheMomentTheMovieStoppedAt) {
    const MovieCodec& c = GetParam();
    auto movie = CodecMovie(c);
    ASSERT_TRUE(movie) << "ffmpeg cannot make " << c.name << " (scripts/install-deps.sh)";
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"" + movie->filename().string() + "\" | 10 | 10 | 0\nPLAYMOVIE 1");
    ASSERT_TRUE(g.game.Running) << c.name;
    PumpUntil([&] { return g.movie().position() > 0.22; }, 4000);
    g.run("STOPMOVIE");
    const double t = g.movie().position();
    const int n = std::min(int(std::floor(t * 10 + 1e-9)), 4);
    const std::vector<uint32_t> want = FfmpegFrame(*movie, n);
    ASSERT_EQ(want.size(), 64u * 48u) << c.name;
    EXPECT_LT(MeanDifference(g.shown(10, 10), want), 2.0) << c.name << ": frame " << n << " at " << t << " s";
    g.run("KILLMOVIE 1");
    EXPECT_FALSE(g.movie().hasMovie());
}

INSTANTIATE_TEST_SUITE_P(Movies, QtMovieCodecs, ::testing::ValuesIn(kMovieCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtMovies, FramesAppearAtTheLoadedPlaceStayWhenStoppedAndGoWithKillMovie) {
    auto red = FfmpegMakes("red.mov", "-f lavfi -i color=c=red:size=64x48:rate=10:duration=2 -c:v mjpeg -q:v 3");
    ASSERT_TRUE(red);
    MovieQtGame g;
    const QColor before = g.at(60, 50);
    EXPECT_FALSE(Reddish(before));
    g.run("LOADMOVIE 1 | \"red.mov\" | 40 | 30 | 1");
    ASSERT_TRUE(g.game.Running);
    EXPECT_EQ(g.movie().geometry(), (Rect{30, 40, 64, 48 + ControllerBarHeight}));
    EXPECT_FALSE(Reddish(g.at(60, 50)));  // loaded, not yet shown
    g.run("PLAYMOVIE 1");
    // Inside the movie's picture, red; beside it, the card as it was.
    EXPECT_TRUE(Reddish(g.at(31, 41)));
    EXPECT_TRUE(Reddish(g.at(92, 86)));
    EXPECT_FALSE(Reddish(g.at(28, 38)));
    EXPECT_FALSE(Reddish(g.at(96, 60)));
    // The controller bar below the picture.
    EXPECT_FALSE(Reddish(g.at(60, 40 + 48 + 8)));
    g.run("STOPMOVIE");
    EXPECT_FALSE(g.movie().isPlaying());
    EXPECT_TRUE(Reddish(g.at(60, 60)));  // the stopped frame stays on the card
    g.run("KILLMOVIE 1");
    EXPECT_EQ(g.at(60, 60), before);
    EXPECT_TRUE(g.game.Running);
}

TEST(QtMovies, ALoopingMovieGoesOnAndAnOtherEnds) {
    auto blue = FfmpegMakes("short.mov", "-f lavfi -i color=c=blue:size=64x48:rate=10:duration=0.5 -c:v mjpeg");
    ASSERT_TRUE(blue);
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"short.mov\" | 0 | 0 | 0\nLOOPMOVIE\nPLAYMOVIE 1");
    ASSERT_TRUE(g.game.Running);
    PumpUntil([] { return false; }, 800);
    EXPECT_TRUE(g.movie().isPlaying());
    g.run("LOOPMOVIE");
    EXPECT_TRUE(PumpUntil([&] { return !g.movie().isPlaying(); }, 3000));
    EXPECT_TRUE(g.game.Running);
}

TEST(QtMovies, ADamagedMovieIsAScriptFaultNotAHang) {
    fs::create_directories(MovieDir());
    {
        std::string bytes = "\0\0\0\x20" "ftypqt  " + std::string(2000, 'x');
        std::ofstream(MovieDir() / "damaged.mov", std::ios::binary) << bytes;
    }
    MovieQtGame g;
    QElapsedTimer t;
    t.start();
    g.run("LOADMOVIE 1 | \"damaged.mov\" | 0 | 0 | 0");
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(g.game.Running);
    EXPECT_FALSE(g.movie().hasMovie());
}

TEST(QtMovies, AGameEndingWhileAMoviePlaysRemovesIt) {
    auto red = FfmpegMakes("red.mov", "-f lavfi -i color=c=red:size=64x48:rate=10:duration=2 -c:v mjpeg -q:v 3");
    ASSERT_TRUE(red);
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"red.mov\" | 0 | 0 | 0\nPLAYMOVIE 1\nGOTOCARD 2");
    EXPECT_TRUE(g.movie().isPlaying());
    g.run("QUIT");
    EXPECT_FALSE(g.movie().hasMovie());
    EXPECT_FALSE(g.game.Running);
}

}  // namespace
}  // namespace kl::test
