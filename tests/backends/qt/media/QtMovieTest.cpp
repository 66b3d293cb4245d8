// The movie player control through Qt Multimedia and GStreamer, offscreen,
// with small movies made here by ffmpeg: which codecs of old QuickTime
// movies play, and a movie's frames in the window at the loaded place, its
// loop, its stop and its removal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/presentation/QtGame.h"
#include "support/QtPump.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

const fs::path& MovieDir() {
    static const fs::path dir = fs::path(KL_BINARY_DIR) / "test-movies";
    return dir;
}

// Makes a one-colour movie with ffmpeg (once); false when ffmpeg cannot.
bool MakeMovie(const std::string& name, const std::string& args, double seconds = 1.0,
               const std::string& colour = "red") {
    fs::create_directories(MovieDir());
    const fs::path out = MovieDir() / name;
    if (fs::exists(out)) return true;
    // Made under a name of this process's own and then renamed: ctest runs
    // the tests side by side, and none may see a movie half written.
    const fs::path part = out.string() + "." + std::to_string(::getpid()) + out.extension().string();
    std::string cmd = "ffmpeg -v error -y -f lavfi -i color=c=" + colour + ":size=64x48:rate=10:duration=" +
                      std::to_string(seconds) + " " + args + " '" + part.string() + "' </dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(part)) return false;
    std::error_code ec;
    fs::rename(part, out, ec);
    return fs::exists(out);
}

bool Pump(const std::function<bool()>& done, int ms) { return PumpUntil(done, ms); }

bool Reddish(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }

struct MovieQtGame : QtGame {
    MovieQtGame() : QtGame(2) {
        w().RootFolder = MovieDir().string();
        platform.qtDialogs().setAutomated(true);  // the error alert takes its default button
        w().ChangeCard(1);
    }
    void run(const std::string& readable) { w().ExecuteScript(Script(readable), "Card 1, Button 1"); }
    MoviePlayer& movie() { return *w().TheMovie; }
    QColor at(int x, int y) { return QColor(qt().canvas()->grab().toImage().pixel(x, y)); }
};

struct Codec {
    const char* name;
    const char* args;
};
const Codec kCodecs[] = {
    {"cinepak", "-c:v cinepak"},
    {"svq1", "-c:v svq1"},
    {"mjpeg", "-c:v mjpeg -q:v 3"},
    {"qtrle", "-c:v qtrle -pix_fmt rgb24"},
    {"h264", "-c:v libx264 -pix_fmt yuv420p"},
    {"ima4", "-f lavfi -i sine=frequency=440:sample_rate=22050 -shortest -c:v mjpeg -c:a adpcm_ima_qt"},
    {"twos", "-f lavfi -i sine=frequency=440:sample_rate=22050 -shortest -c:v mjpeg -c:a pcm_s16be"},
    {"ulaw", "-f lavfi -i sine=frequency=440:sample_rate=8000 -shortest -c:v mjpeg -c:a pcm_mulaw"},
};

class QtMovieCodecs : public ::testing::TestWithParam<Codec> {};

TEST_P(QtMovieCodecs, AMovieOfTheCodecShowsItsFrames) {
    const Codec& c = GetParam();
    const std::string file = std::string("codec-") + c.name + ".mov";
    ASSERT_TRUE(MakeMovie(file, c.args)) << "ffmpeg cannot make " << c.name << " (scripts/install-deps.sh)";
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"" + file + "\" | 0 | 0 | 0\nPLAYMOVIE 1");
    ASSERT_TRUE(g.game.Running) << c.name;
    EXPECT_EQ(g.movie().naturalWidth(), 64) << c.name;
    EXPECT_EQ(g.movie().naturalHeight(), 48) << c.name;
    bool framed = Pump([&] { return g.movie().currentFrame().has_value(); }, 4000);
    EXPECT_TRUE(framed) << c.name << ": no frame";
    if (framed) {
        Picture f = *g.movie().currentFrame();
        uint32_t px = f.pixel(32, 24);
        EXPECT_TRUE(Reddish(QColor(int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)))) << c.name;
    }
    std::printf("%-8s %s, %.2f s\n", c.name, framed ? "plays" : "shows no frame", g.movie().duration());
    g.run("KILLMOVIE 1");
}

INSTANTIATE_TEST_SUITE_P(Movies, QtMovieCodecs, ::testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtMovies, FramesAppearAtTheLoadedPlaceStayWhenStoppedAndGoWithKillMovie) {
    ASSERT_TRUE(MakeMovie("red.mov", "-c:v mjpeg -q:v 3", 2.0));
    MovieQtGame g;
    const QColor before = g.at(60, 50);
    EXPECT_FALSE(Reddish(before));
    g.run("LOADMOVIE 1 | \"red.mov\" | 40 | 30 | 1");
    ASSERT_TRUE(g.game.Running);
    EXPECT_EQ(g.movie().geometry(), (Rect{30, 40, 64, 48 + ControllerBarHeight}));
    EXPECT_FALSE(Reddish(g.at(60, 50)));  // loaded, not yet shown
    g.run("PLAYMOVIE 1");
    ASSERT_TRUE(Pump([&] { return g.movie().currentFrame().has_value(); }, 4000));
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
    EXPECT_FALSE(Reddish(g.at(60, 60)));
    EXPECT_TRUE(g.game.Running);
}

TEST(QtMovies, ALoopingMovieGoesOnAndAnOtherEnds) {
    ASSERT_TRUE(MakeMovie("short.mov", "-c:v mjpeg", 0.5, "blue"));
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"short.mov\" | 0 | 0 | 0\nLOOPMOVIE\nPLAYMOVIE 1");
    ASSERT_TRUE(g.game.Running);
    Pump([] { return false; }, 1500);
    EXPECT_TRUE(g.movie().isPlaying());
    g.run("LOOPMOVIE");
    EXPECT_TRUE(Pump([&] { return !g.movie().isPlaying(); }, 3000));
    EXPECT_TRUE(g.game.Running);
}

TEST(QtMovies, ADamagedMovieIsAScriptFaultNotAHang) {
    fs::create_directories(MovieDir());
    {
        std::string bytes = "\0\0\0\x20" "ftypqt  " + std::string(2000, 'x');
        FILE* f = std::fopen((MovieDir() / "damaged.mov").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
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
    ASSERT_TRUE(MakeMovie("red.mov", "-c:v mjpeg -q:v 3", 2.0));
    MovieQtGame g;
    g.run("LOADMOVIE 1 | \"red.mov\" | 0 | 0 | 0\nPLAYMOVIE 1\nGOTOCARD 2");
    EXPECT_TRUE(g.movie().isPlaying());
    g.run("QUIT");
    EXPECT_FALSE(g.movie().hasMovie());
    EXPECT_FALSE(g.game.Running);
}

}  // namespace
}  // namespace kl::test
