// The window, field and button commands: the game window's position and
// title, the style of the text printed next into the game field, and the
// game buttons' visibility, state, caption, caption style and press.
#include <algorithm>

#include "presentation/GameEnd.h"
#include "base/StyleRuns.h"
#include "formats/text/Utf8.h"
#include "presentation/GameWindow.h"
#include "script/Arguments.h"
#include "presentation/WindowBuiltins.h"
#include "script/Numbers.h"

namespace kl {

namespace {

// The style commands act on the insertion point at the end of the field's
// text, so the style applies to the text inserted there next.
TextField& FieldAtEnd(GameWindow& w) {
    TextField& f = w.win.field();
    f.selectEnd();
    return f;
}

// A flag: only the value 1 means on.
bool Flag(GameWindow& w, const std::string& text) { return TruncToInt(w.Math(text)) == 1; }

Flow FieldStyle(GameWindow& w, ScriptRun& run, const std::string& line, int styleBit) {
    TextField& f = FieldAtEnd(w);
    bool on = Flag(w, run.Args());
    if (w.game.Running) f.setSelectionStyle(styleBit, on);
    return Flow::Next;
}

uint8_t Component(double v) { return uint8_t(std::clamp(TruncToInt(v), 0, 255)); }

// The game button a command names (1..8): its number checked against the
// current card's buttons. 0 (and the run ends) when the number is out of
// range or the evaluation stopped the game.
int NamedButton(GameWindow& w, ScriptRun& run, const std::string& line, const std::string& number) {
    int n = TruncToInt(w.Math(number));
    if (!w.game.Running) return 0;
    auto card = w.CurrentCard();
    int count = card ? std::min(card->NumButtons, 8) : 0;  // never past the eight controls
    if (n < 1 || n > count) {
        GameMethods::ShowError(w.game, run.location, line, "Invalid button number: " + Str(double(n)));
        return 0;
    }
    return n;
}

// SETBUTTON... with a button and a flag.
template <void (PushButton::*Set)(bool)>
Flow ButtonFlag(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    int n = NamedButton(w, run, line, units.Arg(1));
    if (!n) return Flow::End;
    bool on = Flag(w, units.Arg(2));
    if (w.game.Running) (w.win.button(n - 1).*Set)(on);
    return Flow::Next;
}

}  // namespace

Flow Cmd_MOVEWINDOW(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    int left = TruncToInt(w.Math(units.Arg(1)));
    if (!w.game.Running) return Flow::End;
    int top = TruncToInt(w.Math(units.Arg(2)));
    if (!w.game.Running) return Flow::End;
    w.win.setPosition(left, top);
    return Flow::Next;
}

Flow Cmd_SETWINDOWTITLE(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string title = w.ProcessString(run.Args());
    if (w.game.Running) w.win.setTitle(title);
    return Flow::Next;
}

Flow Cmd_SETFIELDSIZE(GameWindow& w, ScriptRun& run, const std::string& line) {
    TextField& f = FieldAtEnd(w);
    int size = TruncToInt(w.Math(run.Args()));
    if (w.game.Running) f.setSelectionSize(size);
    return Flow::Next;
}

Flow Cmd_SETFIELDFONT(GameWindow& w, ScriptRun& run, const std::string& line) {
    TextField& f = FieldAtEnd(w);
    std::string font = w.ProcessString(run.Args());
    if (w.game.Running) f.setSelectionFont(font);
    return Flow::Next;
}

Flow Cmd_SETFIELDCOLOR(GameWindow& w, ScriptRun& run, const std::string& line) {
    TextField& f = FieldAtEnd(w);
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    Color c;
    c.r = Component(w.Math(units.Arg(1)));
    if (!w.game.Running) return Flow::End;
    c.g = Component(w.Math(units.Arg(2)));
    if (!w.game.Running) return Flow::End;
    c.b = Component(w.Math(units.Arg(3)));
    if (!w.game.Running) return Flow::End;
    f.setSelectionColor(c);
    return Flow::Next;
}

Flow Cmd_SETFIELDBOLD(GameWindow& w, ScriptRun& run, const std::string& line) {
    return FieldStyle(w, run, line, StyleRun::Bold);
}
Flow Cmd_SETFIELDCONDENSE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return FieldStyle(w, run, line, StyleRun::Condensed);
}
Flow Cmd_SETFIELDITALIC(GameWindow& w, ScriptRun& run, const std::string& line) {
    return FieldStyle(w, run, line, StyleRun::Italic);
}
Flow Cmd_SETFIELDUNDERLINE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return FieldStyle(w, run, line, StyleRun::Underline);
}

Flow Cmd_SETBUTTONVISIBLE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return ButtonFlag<&PushButton::setVisible>(w, run, line);
}
Flow Cmd_SETBUTTONENABLED(GameWindow& w, ScriptRun& run, const std::string& line) {
    return ButtonFlag<&PushButton::setEnabled>(w, run, line);
}
Flow Cmd_SETBUTTONBOLD(GameWindow& w, ScriptRun& run, const std::string& line) {
    return ButtonFlag<&PushButton::setBold>(w, run, line);
}
Flow Cmd_SETBUTTONITALIC(GameWindow& w, ScriptRun& run, const std::string& line) {
    return ButtonFlag<&PushButton::setItalic>(w, run, line);
}
Flow Cmd_SETBUTTONUNDERLINE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return ButtonFlag<&PushButton::setUnderline>(w, run, line);
}

Flow Cmd_SETBUTTONCAPTION(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    int n = NamedButton(w, run, line, units.Arg(1));
    if (!n) return Flow::End;
    std::string caption = w.ProcessString(units.Arg(2));
    if (w.game.Running) w.win.button(n - 1).setCaption(caption);
    return Flow::Next;
}

// The press runs the button's action inside this line, exactly as a click.
Flow Cmd_PUSHBUTTON(GameWindow& w, ScriptRun& run, const std::string& line) {
    int n = NamedButton(w, run, line, run.Args());
    if (!n) return Flow::End;
    w.GameButton_Action(n - 1);
    return Flow::Next;
}

namespace {
const KeywordRow kRows[] = {
    {"MOVEWINDOW", Match::Whole, OnWindow<Cmd_MOVEWINDOW>, {}, 2, 2},
    {"SETWINDOWTITLE", Match::Whole, OnWindow<Cmd_SETWINDOWTITLE>},
    {"SETFIELDSIZE", Match::Whole, OnWindow<Cmd_SETFIELDSIZE>},
    {"SETFIELDFONT", Match::Whole, OnWindow<Cmd_SETFIELDFONT>},
    {"SETFIELDCOLOR", Match::Whole, OnWindow<Cmd_SETFIELDCOLOR>, {}, 3, 3},
    {"SETFIELDBOLD", Match::Whole, OnWindow<Cmd_SETFIELDBOLD>},
    {"SETFIELDCONDENSE", Match::Whole, OnWindow<Cmd_SETFIELDCONDENSE>},
    {"SETFIELDITALIC", Match::Whole, OnWindow<Cmd_SETFIELDITALIC>},
    {"SETFIELDUNDERLINE", Match::Whole, OnWindow<Cmd_SETFIELDUNDERLINE>},
    {"SETBUTTONVISIBLE", Match::Whole, OnWindow<Cmd_SETBUTTONVISIBLE>, {}, 2, 2},
    {"SETBUTTONENABLED", Match::Whole, OnWindow<Cmd_SETBUTTONENABLED>, {}, 2, 2},
    {"SETBUTTONBOLD", Match::Whole, OnWindow<Cmd_SETBUTTONBOLD>, {}, 2, 2},
    {"SETBUTTONITALIC", Match::Whole, OnWindow<Cmd_SETBUTTONITALIC>, {}, 2, 2},
    {"SETBUTTONUNDERLINE", Match::Whole, OnWindow<Cmd_SETBUTTONUNDERLINE>, {}, 2, 2},
    {"SETBUTTONCAPTION", Match::Whole, OnWindow<Cmd_SETBUTTONCAPTION>, {}, 2, 2},
    {"PUSHBUTTON", Match::Whole, OnWindow<Cmd_PUSHBUTTON>},
};
}  // namespace

std::span<const KeywordRow> WindowCommandRows() { return kRows; }

}  // namespace kl
