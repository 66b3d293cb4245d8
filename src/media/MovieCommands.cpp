// LOADMOVIE, PLAYMOVIE, STOPMOVIE, LOOPMOVIE and KILLMOVIE, and the end of
// the game's movie. Arguments are units of the argument text; after every
// evaluation a game that has ended stops the command.

#include "files/FileSlots.h"
#include "media/Movie.h"
#include "platform/FileSystem.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Faults.h"
#include "script/Numbers.h"
#include "formats/text/Visible.h"

namespace kl {

namespace {

constexpr int kMovieLeft = 271, kMovieTop = 324, kMovieSize = 8;
constexpr int kDefaultControllerStyle = 2;
// The width of the bar of a movie that has no picture.
constexpr int kBarOnlyWidth = 160;

// Evaluates unit k as a whole number; false when the game ended meanwhile.
bool Number(GameWindow& w, const ArgumentSet& units, size_t k, int& out) {
    out = TruncToInt(w.Math(units.Arg(k)));
    return w.game.Running;
}

// Step 1 of PLAYMOVIE and KILLMOVIE: the ID, which must be 1.
bool MovieOne(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    int id = 0;
    if (!Number(w, units, 1, id)) return false;
    if (id != 1) {
        w.engine.Error(line, "Invalid movie ID: " + Str(double(id)));
        return false;
    }
    return true;
}

}  // namespace

void SetUpMovieControl(MoviePlayer& movie) {
    movie.setVisible(false);
    movie.setControllerStyle(kDefaultControllerStyle);
    movie.setGeometry({kMovieLeft, kMovieTop, kMovieSize, kMovieSize});
}

std::string MovieFolderItem(GameWindow& w, const std::string& path) {
    // Inside the game's own folders, or a file the player chose in a dialog.
    const std::string& base = w.RootFolder.empty() ? w.game.dataFolder : w.RootFolder;
    return w.Files.access.ResolveInGame(path, base, true).value_or(std::string());
}

Rect MovieControlBounds(int left, int top, int movieWidth, int movieHeight, int controllerStyle) {
    Rect r{left, top, std::max(movieWidth, 0), std::max(movieHeight, 0)};
    if (controllerStyle != 0) {
        r.height += ControllerBarHeight;
        if (r.width == 0) r.width = kBarOnlyWidth;
    }
    return r;
}

Flow Cmd_LOADMOVIE(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    // The path is evaluated before the ID is looked at.
    std::string path = w.ProcessString(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    std::string file = MovieFolderItem(w, path);
    int id = 0;
    if (!Number(w, units, 1, id)) return Flow::End;
    if (id != 1) {
        w.engine.Error(line, "Movie ID must be 1.");
        return Flow::End;
    }
    FileSystem& fs = w.platform.files();
    if (file.empty() || !fs.isRegularFile(file)) {
        w.engine.Error(line, "Movie file is missing.");
        return Flow::End;
    }
    int top = 0, left = 0, style = 0;
    if (!Number(w, units, 3, top) || !Number(w, units, 4, left)) return Flow::End;
    MoviePlayer& m = *w.movie.TheMovie;
    Rect at = m.geometry();
    m.setGeometry({left, top, at.width, at.height});
    if (!Number(w, units, 5, style)) return Flow::End;
    m.setControllerStyle(style);
    m.setLooping(false);
    std::string why;
    if (!m.load(file, why)) {
        // Not a movie the system can open: the engine's own fault report.
        WriteNote("the movie \"" + file + "\" cannot be opened: " + why);
        throw UnsupportedFormatError("the movie \"" + file + "\" cannot be opened: " + why);
    }
    m.setGeometry(MovieControlBounds(left, top, m.naturalWidth(), m.naturalHeight(), style));
    return Flow::Next;
}

Flow Cmd_PLAYMOVIE(GameWindow& w, ScriptRun& run, const std::string& line) {
    if (!MovieOne(w, run, line)) return Flow::End;
    MoviePlayer& m = *w.movie.TheMovie;
    if (!m.hasMovie()) {
        w.engine.Error(line, "Must use LOADMOVIE before PLAYMOVIE.");
        return Flow::End;
    }
    m.setVisible(true);
    m.play();
    w.DrawMovie();
    return Flow::Next;
}

Flow Cmd_KILLMOVIE(GameWindow& w, ScriptRun& run, const std::string& line) {
    if (!MovieOne(w, run, line)) return Flow::End;
    MoviePlayer& m = *w.movie.TheMovie;
    if (!m.hasMovie()) {
        w.engine.Error(line, "Must use LOADMOVIE before KILLMOVIE.");
        return Flow::End;
    }
    m.setVisible(false);
    m.stop();
    m.unload();
    w.DrawMovie();
    return Flow::Next;
}

// No argument, no check: it does nothing harmful before any LOADMOVIE.
Flow Cmd_STOPMOVIE(GameWindow& w, ScriptRun&, const std::string&) {
    w.movie.TheMovie->stop();
    w.ServiceMovie();
    return Flow::Next;
}

Flow Cmd_LOOPMOVIE(GameWindow& w, ScriptRun&, const std::string&) {
    w.movie.TheMovie->setLooping(!w.movie.TheMovie->looping());
    return Flow::Next;
}

void GameWindow::MakeMovieControl() {
    movie.TheMovie = platform.createMoviePlayer();
    SetUpMovieControl(*movie.TheMovie);
}

void GameWindow::StopMovie() {
    if (!movie.TheMovie) return;
    movie.TheMovie->stop();
    movie.TheMovie->unload();
    ServiceMovie();
}

namespace {
const KeywordRow kMovieCommands[] = {
    {"LOOPMOVIE", Match::Whole, OnWindow<Cmd_LOOPMOVIE>},
    {"STOPMOVIE", Match::Whole, OnWindow<Cmd_STOPMOVIE>},
    {"LOADMOVIE", Match::Whole, OnWindow<Cmd_LOADMOVIE>, {}, 5, 5},
    {"PLAYMOVIE", Match::Whole, OnWindow<Cmd_PLAYMOVIE>},
    {"KILLMOVIE", Match::Whole, OnWindow<Cmd_KILLMOVIE>},
};
}  // namespace

void AddMovieBuiltins(script::Engine& e) { e.AddBuiltins(kMovieCommands, {}); }

}  // namespace kl
