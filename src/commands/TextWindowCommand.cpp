// TEXTWINDOW: shows a title and a text in the one separate text window,
// opening it when it is not open, and centres it on the main screen.
#include <algorithm>

#include "platform/ShellWindows.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Numbers.h"

namespace kl {

namespace {
// The window system holds a size to the window's minimum and maximum.
int WindowSide(double v) {
    return std::clamp(TruncToInt(v), TextWindowLayout::kMinSize, TextWindowLayout::kMaxSize);
}
}  // namespace

// With four units the window takes the given size; otherwise it keeps its
// own (a fresh window's is the default). Both forms centre it.
Flow Cmd_TEXTWINDOW(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    std::string title = w.ProcessString(units.Arg(1));
    if (!w.game.Running) return Flow::End;
    std::string text = w.ProcessString(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    TextWindow& tw = w.platform.textWindow();
    Rect g = tw.geometry();
    if (units.Count() == 4) {
        g.width = WindowSide(w.Math(units.Arg(3)));
        if (!w.game.Running) return Flow::End;
        g.height = WindowSide(w.Math(units.Arg(4)));
        if (!w.game.Running) return Flow::End;
    }
    const Rect screen = w.platform.mainScreen();
    g.top = int(double(screen.height) / 2 - double(g.height) / 2);
    g.left = int(double(screen.width) / 2 - double(g.width) / 2);
    tw.show(title, text, g);
    return Flow::Next;
}

namespace {
const KeywordRow kRows[] = {
    {"TEXTWINDOW", Match::Whole, OnWindow<Cmd_TEXTWINDOW>, {}, 2, 4},
};
}  // namespace

std::span<const KeywordRow> TextWindowCommandRows() { return kRows; }

}  // namespace kl
