// The movie commands on the headless platform, where a movie plays for the
// length its header gives in virtual time and the transcript's movie records
// tell what a viewer would notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/FileSlots.h"
#include "media/Movie.h"
#include "media/SoundGame.h"
#include "presentation/GameEnd.h"

using namespace kl;
using test::MovieOf;
using test::SoundGame;

namespace {

namespace fs = std::filesystem;

// A game whose application folder holds intro.mov (2 seconds, 64 x 48),
// short.mov (half a second, 32 x 16), junk.mov (not a movie) and a folder.
struct MovieGame : SoundGame {
    MovieGame() {
        dir = fs::temp_directory_path() / ("kl-movies-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(dir / "folder.mov");
        write("intro.mov", test::FfmpegMovie(2.0, -1, 64, 48));
        write("short.mov", test::FfmpegMovie(0.5, -1, 32, 16));
        write("junk.mov", "this is no movie at all");
        w().RootFolder = dir.string();
    }
    ~MovieGame() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    MoviePlayer& movie() { return *w().movie.TheMovie; }
    // "load intro.mov 20,10, play intro.mov 20,10" from the movie records.
    std::string movies() {
        std::string out;
        for (const Json& r : platform.transcript().ofType("movie")) {
            auto field = [&](const std::string& key) {
                if (!r.contains(key)) return std::string();
                return r[key].is_string() ? r[key].get<std::string>() : r[key].dump();
            };
            out += (out.empty() ? "" : ", ") + field("action") + " " + field("name") + " " + field("left") + "," +
                   field("top");
            if (std::string l = field("looping"); !l.empty()) out += " " + l;
        }
        return out;
    }
    fs::path dir;
    static inline int count = 0;
};

}  // namespace

TEST(MovieCommands, EachFailureHasItsMessageAndEndsTheGame) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"LOADMOVIE 2 | \"intro.mov\" | 10 | 20 | 0", "Movie ID must be 1."},
        {"LOADMOVIE 2 | \"nothere.mov\" | 10 | 20 | 0", "Movie ID must be 1."},
        {"LOADMOVIE 1 | \"nothere.mov\" | 10 | 20 | 0", "Movie file is missing."},
        {"LOADMOVIE 1 | \"folder.mov\" | 10 | 20 | 0", "Movie file is missing."},
        {"LOADMOVIE 1 | \"\" | 10 | 20 | 0", "Movie file is missing."},
        {"PLAYMOVIE 1", "Must use LOADMOVIE before PLAYMOVIE."},
        {"KILLMOVIE 1", "Must use LOADMOVIE before KILLMOVIE."},
        {"PLAYMOVIE 3", "Invalid movie ID: 3"},
        {"KILLMOVIE 1.9 - 2", "Invalid movie ID: 0"},
        // The path is evaluated before the ID is looked at.
        {"LOADMOVIE 2 | NOSUCH$(1) | 10 | 20 | 0", "Unknown string function."},
        // A file that is there but holds no movie reaches the engine's fault report.
        {"LOADMOVIE 1 | \"junk.mov\" | 10 | 20 | 0", "UnsupportedFormatException (ExecuteScript)"},
    };
    for (const Case& c : cases) {
        MovieGame g;
        g.run(std::string(c.script) + "\nLETN after = 1", "Card 1, Button 1");
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.script;
        EXPECT_EQ(g.observer.errors[0].message, c.message) << c.script;
        EXPECT_EQ(g.observer.errors[0].location, "Card 1, Button 1");
        EXPECT_FALSE(g.game.Running) << c.script;
        EXPECT_EQ(g.num("after"), std::nullopt) << c.script;
        EXPECT_FALSE(g.movie().hasMovie()) << c.script;
    }
}

TEST(MovieCommands, StopAndLoopNeedNoMovie) {
    MovieGame g;
    g.run("STOPMOVIE whatever follows\nLOOPMOVIE\nLOOPMOVIE\nLETN after = 1");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_EQ(g.num("after"), 1);
    EXPECT_EQ(g.movies(), "");
}

TEST(MovieCommands, TheStatesOfTheControl) {
    MovieGame g;
    MoviePlayer& m = g.movie();
    EXPECT_FALSE(m.hasMovie());
    EXPECT_FALSE(m.visible());
    EXPECT_EQ(m.geometry(), (Rect{271, 324, 8, 8}));

    // Loaded and placed at its natural size, with the bar of style 2: hidden,
    // stopped and not looping.
    g.run("LETN x = 20\nLOADMOVIE 1 | \"in\" + \"tro.mov\" | 10 | x | 2");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_TRUE(m.hasMovie());
    EXPECT_EQ(m.geometry(), (Rect{20, 10, 64, 48 + ControllerBarHeight}));
    EXPECT_EQ(m.controllerStyle(), 2);
    EXPECT_FALSE(m.visible());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_FALSE(m.looping());

    g.run("PLAYMOVIE 1");
    EXPECT_TRUE(m.visible());
    EXPECT_TRUE(m.isPlaying());
    g.platform.advanceTicks(30);
    EXPECT_NEAR(m.position(), 0.5, 1e-6);

    // Stopped where it was, still on the card; playing again goes on from there.
    g.run("STOPMOVIE");
    g.platform.advanceTicks(30);
    EXPECT_TRUE(m.visible());
    EXPECT_TRUE(m.hasMovie());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_NEAR(m.position(), 0.5, 1e-6);
    g.run("PLAYMOVIE 1");
    g.platform.advanceTicks(60);
    EXPECT_NEAR(m.position(), 1.5, 1e-6);
    // Not looping, it stops at its end.
    g.platform.advanceTicks(60);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_NEAR(m.position(), 2.0, 1e-6);

    g.run("KILLMOVIE 1");
    EXPECT_FALSE(m.hasMovie());
    EXPECT_FALSE(m.visible());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_EQ(g.movies(), "load intro.mov 20,10, play intro.mov 20,10, stop intro.mov 20,10, "
                          "play intro.mov 20,10, kill intro.mov 20,10");
    // Gone: PLAYMOVIE needs a LOADMOVIE again.
    g.run("PLAYMOVIE 1");
    EXPECT_EQ(g.lastError(), "Must use LOADMOVIE before PLAYMOVIE.");
}

TEST(MovieCommands, LoopMovieTurnsLoopingOverAndLoadMovieTurnsItOff) {
    MovieGame g;
    MoviePlayer& m = g.movie();
    g.run("LOADMOVIE 1 | \"short.mov\" | 0 | 0 | 0\nLOOPMOVIE\nPLAYMOVIE 1");
    EXPECT_TRUE(m.looping());
    EXPECT_EQ(m.geometry(), (Rect{0, 0, 32, 16}));  // style 0: no bar
    g.platform.advanceTicks(75);                    // two and a half times its length
    EXPECT_TRUE(m.isPlaying());
    EXPECT_NEAR(m.position(), 0.25, 1e-6);
    g.run("LOOPMOVIE\nLOOPMOVIE");
    EXPECT_TRUE(m.looping());  // twice: as it was
    g.run("LOOPMOVIE");
    EXPECT_FALSE(m.looping());
    g.platform.advanceTicks(30);
    EXPECT_FALSE(m.isPlaying());  // played out its last round

    // A second LOADMOVIE replaces the movie, stopped and not looping.
    g.run("LOOPMOVIE\nLOADMOVIE 1 | \"intro.mov\" | 5 | 6 | 1");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_FALSE(m.looping());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_NEAR(m.duration(), 2.0, 1e-6);
    EXPECT_EQ(m.geometry(), (Rect{6, 5, 64, 48 + ControllerBarHeight}));
    EXPECT_EQ(g.movies(), "load short.mov 0,0, loop short.mov 0,0 true, play short.mov 0,0, "
                          "loop short.mov 0,0 false, loop short.mov 0,0 true, loop short.mov 0,0 false, "
                          "loop short.mov 0,0 true, loop short.mov 6,5 false, load intro.mov 6,5");
}

TEST(MovieCommands, AbsolutePathsNameTheFileItselfInsideTheGamesFolder) {
    MovieGame g;
    const std::string root = fs::canonical(g.dir).string();
    g.game.window->engine.vars->strvars.Set("p$", root + "/intro.mov");
    g.run("LOADMOVIE 1 | p$ | 1 | 2 | 0");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_TRUE(g.movie().hasMovie());
    // A name that is not shipped beside the game is looked for in its data folder.
    EXPECT_EQ(MovieFolderItem(g.w(), "a.mov"), g.w().Files.access.GameDataFolder() + "a.mov");
    EXPECT_EQ(MovieFolderItem(g.w(), std::string("a\0b", 3)), "");
    // Nothing outside the game's folder: a movie is a file the game plays, not one it may look for.
    EXPECT_EQ(MovieFolderItem(g.w(), "../elsewhere.mov"), "");
    EXPECT_EQ(MovieFolderItem(g.w(), "/etc/hostname"), "");
    g.w().Files.access.allowAnyFile = true;
    EXPECT_EQ(MovieFolderItem(g.w(), "/etc/hostname"), "/etc/hostname");
}

TEST(MovieCommands, CardChangesLeaveTheMovieAndTheEndOfTheGameRemovesIt) {
    MovieGame g;
    MoviePlayer& m = g.movie();
    g.run("LOADMOVIE 1 | \"intro.mov\" | 10 | 20 | 0\nPLAYMOVIE 1\nGOTOCARD 2");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    EXPECT_EQ(g.w().card, 2);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_TRUE(m.visible());
    g.run("QUIT");
    EXPECT_FALSE(g.game.Running);
    EXPECT_FALSE(m.hasMovie());
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(g.movies(), "load intro.mov 20,10, play intro.mov 20,10, stop intro.mov 20,10, kill intro.mov 20,10");
}

TEST(MovieCommands, AMovieLoadedButNotPlayingIsRemovedWhenTheGameEndsAfterAnError) {
    MovieGame g;
    g.run("LOADMOVIE 1 | \"intro.mov\" | 10 | 20 | 0\nPLAYMOVIE 7");
    EXPECT_EQ(g.lastError(), "Invalid movie ID: 7");
    EXPECT_FALSE(g.movie().hasMovie());
}

TEST(MovieCommands, WaitServicesMoviesOnlyWhileAQuickTimeSoundPlays) {
    MovieGame g;
    g.add("Bell", test::SndOfTicks(120));
    g.add("Tune", test::FfmpegMovie(3.0), true);
    g.run("LOADMOVIE 1 | \"intro.mov\" | 10 | 20 | 0\nPLAYMOVIE 1\nWAIT 10\nFOR i = 1 TO 3\nNEXT i");
    EXPECT_EQ(g.platform.moviesServiced(), 0);  // a playing movie alone is not serviced
    g.run("PLAYSOUND \"Bell\"\nWAIT 10\nFOR i = 1 TO 3\nNEXT i");
    EXPECT_EQ(g.platform.moviesServiced(), 0);
    g.run("PLAYSOUND \"Tune\"\nWAIT 10");
    EXPECT_GE(g.platform.moviesServiced(), 1);
    int afterWait = g.platform.moviesServiced();
    g.run("FOR i = 1 TO 3\nNEXT i");
    EXPECT_EQ(g.platform.moviesServiced(), afterWait + 3);  // once a pass
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
}

TEST(MovieCommands, EveryWayTheGameEndsStopsTheSounds) {
    for (const char* ending : {"QUIT", "PLAYMOVIE 2"}) {
        MovieGame g;
        g.add("Hum", test::SndOfTicks(30));
        g.run(std::string("LOOPSOUND \"Hum\"\n") + ending);
        EXPECT_FALSE(g.game.Running) << ending;
        EXPECT_FALSE(g.w().IsSoundPlaying(nullptr)) << ending;
        EXPECT_EQ(g.sounds(), "loop Hum, stop Hum") << ending;
    }
}
