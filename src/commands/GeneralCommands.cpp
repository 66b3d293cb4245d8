// The general commands: the alert sound, the About box, speech, the game
// field as print-out and input line, pauses, quitting, message alerts, card
// changes, web addresses and launching documents.
#include <cstdint>

#include "files/FileSlots.h"
#include "formats/text/Utf8.h"
#include "platform/FileSystem.h"
#include "presentation/DialogTools.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Limits.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/Tracer.h"
#include "shell/AboutWindow.h"

namespace kl {

namespace {

// Chooses between the Note and Caution dialogs of DialogTools, so that both alert commands share
// Alert.
enum class AlertKind { Note, Caution };

// Evaluates the message, then the explanation if the line has exactly two units, and shows one
// dialog. Flow::End means that an evaluation stopped the game, and no alert is shown then.
Flow Alert(GameWindow& w, ScriptRun& run, const std::string& line, AlertKind kind) {
    Game& g = w.game;
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    std::string message = w.ProcessString(units.Arg(1));
    // Running is tested before the count, so a message that stopped the game leaves the second
    // unit unevaluated and falls through to the End below.
    if (g.Running && units.Count() == 2) {
        std::string explanation = w.ProcessString(units.Arg(2));
        if (!g.Running) return Flow::End;
        if (kind == AlertKind::Note) DialogTools::NoteVerbose(g, message, explanation, false);
        else DialogTools::CautionVerbose(g, message, explanation, false);
        return Flow::Next;
    }
    if (!g.Running) return Flow::End;
    if (kind == AlertKind::Note) DialogTools::Note(g, message, false);
    else DialogTools::Caution(g, message, false);
    return Flow::Next;
}

}  // namespace

Flow Cmd_BEEP(GameWindow& w, ScriptRun& run, const std::string&) {
    w.platform.beep();
    return Flow::Next;
}

Flow Cmd_ABOUTWINDOW(GameWindow& w, ScriptRun& run, const std::string&) {
    GameMethods::AboutWindow(w.game, w.game.settings.AboutTXT);
    return Flow::Next;
}

// A stopped game only suppresses the speech; the result is Next either way.
Flow Cmd_SPEAKSTRING(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string text = w.ProcessString(run.Args());
    if (w.game.Running) w.platform.speak(text);
    return Flow::Next;
}

Flow Cmd_CLEAR(GameWindow& w, ScriptRun& run, const std::string&) {
    w.win.field().setText("");
    return Flow::Next;
}

Flow Cmd_WAIT(GameWindow& w, ScriptRun& run, const std::string& line) {
    Platform& p = w.platform;
    // The clock is read before the argument is evaluated, so evaluation time counts as part of the
    // wait. With t0 at 1000, WAIT 60 ends at tick 1060; if evaluating takes 5 ticks, 55 remain.
    int64_t t0 = p.ticks();
    double target = double(t0) + w.Math(run.Args());
    if (!w.game.Running) return Flow::Next;
    int64_t until = TruncToInt64(target);  // WAIT SQRT(-1) waits for nothing
    // The window stays painted and the menus answer; Quit ends the wait.
    bool outer = !w.events.Waiting;
    // Only the call that found Waiting false clears it again; a WAIT begun inside another leaves
    // the flag set for the outer one.
    w.events.Waiting = true;
    // A zero or negative wait has already reached its deadline and skips the background task too.
    if (p.ticks() < until) {
        p.backgroundTask();
        p.waitUntil(until, [&w] {
            w.PollMovies();  // sounds and movies are served meanwhile
            return w.events.QuitAfterWait;
        });
    }
    if (outer) w.events.Waiting = false;
    return Flow::Next;
}

Flow Cmd_QUIT(GameWindow& w, ScriptRun& run, const std::string&) {
    GameMethods::CloseUpGame(w.game);
    return Flow::End;
}

Flow Cmd_NOTEALERT(GameWindow& w, ScriptRun& run, const std::string& line) { return Alert(w, run, line, AlertKind::Note); }
Flow Cmd_CAUTIONALERT(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Alert(w, run, line, AlertKind::Caution);
}

Flow Cmd_PRINT(GameWindow& w, ScriptRun& run, const std::string& line) {
    // Trimming lets a closing semicolon be recognised even when blanks follow it. That semicolon
    // is cut off before evaluation and suppresses the carriage return.
    std::string arg = Trim(run.Args());
    TextField& f = w.win.field();
    f.selectEnd();
    std::string out;
    if (!arg.empty() && arg.back() == ';') out = w.ProcessString(arg.substr(0, arg.size() - 1));
    else out = w.ProcessString(arg) + "\r";
    // After a failed evaluation out may still hold the carriage return, so this test must come
    // before anything reaches the field.
    if (!w.game.Running) return Flow::End;
    // The field's text is one text value, and counts in the memory budget.
    const size_t grown = f.textSize() + out.size();
    // Both checks come before the insertion. With 30000 bytes in the field and 12 new ones, the
    // text limit is tested against 30012, the memory budget against 12.
    CheckTextSize(grown);
    w.engine.CheckGrowth(out.size());  // the field itself is counted by the window
    f.insertText(out);
    // Observer and tracer are optional, and both get the text exactly as inserted, including any
    // carriage return.
    if (w.game.observer) w.game.observer->printed(out);
    if (w.game.tracer) w.game.tracer->Print(out);
    return Flow::Next;
}

// The card number is truncated before the range test: 3.9 goes to card 3, while 0.9 becomes 0 and
// is reported as invalid.
Flow Cmd_GOTOCARD(GameWindow& w, ScriptRun& run, const std::string& line) {
    int n = TruncToInt(w.Math(Trim(run.Args())));
    if (!w.game.Running) return Flow::End;
    if (n >= 1 && n <= w.game.settings.numcards) {
        w.ChangeCard(n);
        return Flow::Next;
    }
    GameMethods::ShowError(w.game, run.location, line, "Invalid card: " + Str(double(n)));
    return Flow::End;
}

// Typing continues after the text already printed, because the caret is moved to the end. No
// answer is read or stored here.
Flow Cmd_INPUT(GameWindow& w, ScriptRun& run, const std::string&) {
    TextField& f = w.win.field();
    f.setReadOnly(false);
    f.selectEnd();
    w.fieldGuard.Open(f);
    return Flow::Next;
}

// What gets opened is the address URLToOpen hands back, not the script's own string; without one
// nothing opens and the script goes on.
Flow Cmd_GOTOURL(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string url = w.ProcessString(run.Args());
    if (!w.game.Running) return Flow::Next;
    if (auto open = w.Files.launches.URLToOpen(w.platform.dialogs(), url, w.platform.microseconds()))
        w.platform.openURL(*open);
    return Flow::Next;
}

Flow Cmd_LAUNCH(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string path = w.ProcessString(run.Args());
    if (!w.game.Running) return Flow::End;
    std::optional<GameFile> item = w.SpecialGetFolderItem(path);
    // A path that yields no item and an item that does not exist end in the same error, which
    // stops the run.
    if (item && w.Files.access.Exists(*item)) {
        // Not opened when the player says no; the script goes on either way.
        if (w.Files.launches.MayLaunch(w.platform.dialogs(), item->path)) w.platform.launch(item->path);
        return Flow::Next;
    }
    GameMethods::ShowError(w.game, run.location, line, "Invalid parameter in LAUNCH.");
    return Flow::End;
}

namespace {
// The bounds 1 and 2 on the alert rows match the one or two units Alert reads. The other handlers
// evaluate run.Args() as a single expression or ignore it.
const KeywordRow kRows[] = {
    {"BEEP", Match::Whole, OnWindow<Cmd_BEEP>},
    {"ABOUTWINDOW", Match::Whole, OnWindow<Cmd_ABOUTWINDOW>},
    {"SPEAKSTRING", Match::Whole, OnWindow<Cmd_SPEAKSTRING>},
    {"CLEAR", Match::Whole, OnWindow<Cmd_CLEAR>},
    {"WAIT", Match::Whole, OnWindow<Cmd_WAIT>},
    {"QUIT", Match::Whole, OnWindow<Cmd_QUIT>},
    {"NOTEALERT", Match::Whole, OnWindow<Cmd_NOTEALERT>, {}, 1, 2},
    {"CAUTIONALERT", Match::Whole, OnWindow<Cmd_CAUTIONALERT>, {}, 1, 2},
    {"PRINT", Match::Whole, OnWindow<Cmd_PRINT>},
    {"GOTOCARD", Match::Whole, OnWindow<Cmd_GOTOCARD>},
    {"INPUT", Match::Whole, OnWindow<Cmd_INPUT>},
    {"GOTOURL", Match::Whole, OnWindow<Cmd_GOTOURL>},
    {"LAUNCH", Match::Whole, OnWindow<Cmd_LAUNCH>},
};
}  // namespace

std::span<const KeywordRow> GeneralCommandRows() { return kRows; }

}  // namespace kl
