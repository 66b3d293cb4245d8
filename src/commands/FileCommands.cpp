// The file commands: OPENOUTFILE, FILEWRITELINE, FILEWRITE, CLOSEOUTFILE,
// OPENINFILE, CLOSEINFILE, DELETEFILE, SETFILETYPE and SETFILECREATOR, and
// the path rule they share with LAUNCH and the game's separate sound files.
// Every error ends the game; each command tests the run flag after each
// evaluation and ends the run when it is false.
#include <cmath>

#include "files/FileSlots.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Numbers.h"

namespace kl {

std::optional<GameFile> GameWindow::SpecialGetFolderItem(const std::string& path, bool forWriting) {
    return Files.access.Resolve(path, RootFolder, forWriting ? FileAccess::Use::Write : FileAccess::Use::Read);
}

CodedFile Coded(const GameFile& f) { return {f.path, f.within, f.writable}; }

namespace {

// Commands test the number itself (0.5 and 5.5 are outside) and then use its truncation.
bool ValidFileNumber(double v) { return v >= 1 && v <= 5; }

Flow Fail(GameWindow& w, const ScriptRun& run, const std::string& line, const std::string& message) {
    GameMethods::ShowError(w.game, run.location, line, message);
    return Flow::End;
}

std::string Uninitialized(double v) { return "Tried to access uninitialized file ID \"" + Str(v) + "\"."; }

// OPENOUTFILE and OPENINFILE: the file number and the item, or the error.
struct Opening {
    double v = 0;
    std::optional<GameFile> item;
};
std::optional<Flow> Open(GameWindow& w, ScriptRun& run, const std::string& line, Opening& o, bool forWriting) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    o.v = w.Math(units.Arg(1));
    if (!w.game.Running) return Flow::End;
    std::string path = w.ProcessString(units.Arg(2));
    o.item = w.SpecialGetFolderItem(path, forWriting);
    if (!w.game.Running) return Flow::End;
    if (!o.item) return Fail(w, run, line, "File name is invalid.");
    if (!ValidFileNumber(o.v)) return Fail(w, run, line, "Invalid file number: " + Str(o.v));
    return std::nullopt;
}

Flow Write(GameWindow& w, ScriptRun& run, const std::string& line, bool lineEnd) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    double v = w.Math(units.Arg(1));
    if (!w.game.Running) return Flow::End;
    std::string text = w.ProcessString(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    if (!ValidFileNumber(v)) return Fail(w, run, line, "Invalid file number: " + Str(v));
    auto& out = w.Files.FILEOUT[size_t(TruncToInt(v))];
    if (!out) return Fail(w, run, line, Uninitialized(v));
    if (lineEnd) text += '\r';
    out->write(text);
    return Flow::Next;
}

template <typename Stream>
Flow Close(GameWindow& w, ScriptRun& run, const std::string& line, std::array<Stream, 6>& slots) {
    double v = w.Math(run.Args());
    if (!w.game.Running) return Flow::End;
    if (!ValidFileNumber(v)) return Fail(w, run, line, "Invalid file number: " + Str(v));
    auto& slot = slots[size_t(TruncToInt(v))];
    if (!slot) return Fail(w, run, line, Uninitialized(v));
    slot.reset();  // an output file reaches the disk here
    return Flow::Next;
}

enum class Code { Type, Creator };

Flow SetCode(GameWindow& w, ScriptRun& run, const std::string& line, Code which) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    std::optional<GameFile> item = w.SpecialGetFolderItem(w.ProcessString(units.Arg(1)));
    if (!w.game.Running) return Flow::End;
    if (!item || !w.Files.access.Exists(*item)) return Fail(w, run, line, "Invalid file path: " + units.Arg(1));
    std::string code = w.ProcessString(units.Arg(2));
    if (w.game.Running) {
        if (which == Code::Type) w.Files.codes.SetType(Coded(*item), code);
        else w.Files.codes.SetCreator(Coded(*item), code);
    }
    return Flow::Next;
}

}  // namespace

Flow Cmd_OPENOUTFILE(GameWindow& w, ScriptRun& run, const std::string& line) {
    Opening o;
    if (auto flow = Open(w, run, line, o, true)) return *flow;
    auto& slot = w.Files.FILEOUT[size_t(TruncToInt(o.v))];
    // The stream the slot held is closed before the file is made, so that
    // reopening the same file cannot mix the old stream's data into the new one.
    slot.reset();
    slot = w.Files.access.Create(*o.item);
    if (!slot) return Fail(w, run, line, "File can't be created.");
    w.Files.codes.SetBoth(Coded(*o.item), "TEXT", "ttxt");
    return Flow::Next;
}

Flow Cmd_FILEWRITELINE(GameWindow& w, ScriptRun& run, const std::string& line) { return Write(w, run, line, true); }
Flow Cmd_FILEWRITE(GameWindow& w, ScriptRun& run, const std::string& line) { return Write(w, run, line, false); }
Flow Cmd_CLOSEOUTFILE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Close(w, run, line, w.Files.FILEOUT);
}

// A file that does not exist or cannot be read leaves the slot empty without
// an error: the first read reports it.
Flow Cmd_OPENINFILE(GameWindow& w, ScriptRun& run, const std::string& line) {
    Opening o;
    if (auto flow = Open(w, run, line, o, false)) return *flow;
    auto& slot = w.Files.FILEIN[size_t(TruncToInt(o.v))];
    slot.reset();
    slot = w.Files.access.Open(*o.item);
    return Flow::Next;
}

Flow Cmd_CLOSEINFILE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Close(w, run, line, w.Files.FILEIN);
}

Flow Cmd_DELETEFILE(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string path = w.ProcessString(run.Args());
    if (!w.game.Running) return Flow::End;
    // A file the game may only read (its own application's) is not deleted.
    std::optional<GameFile> item = w.SpecialGetFolderItem(path);
    if (!item || !w.Files.access.Exists(*item) || !w.Files.access.Delete(*item))
        return Fail(w, run, line, "Invalid file path: " + path);
    w.Files.codes.Forget(item->path);
    return Flow::Next;
}

Flow Cmd_SETFILETYPE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SetCode(w, run, line, Code::Type);
}
Flow Cmd_SETFILECREATOR(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SetCode(w, run, line, Code::Creator);
}

namespace {
const KeywordRow kRows[] = {
    {"OPENOUTFILE", Match::Whole, OnWindow<Cmd_OPENOUTFILE>, {}, 2, 2},
    {"FILEWRITELINE", Match::Whole, OnWindow<Cmd_FILEWRITELINE>, {}, 2, 2},
    {"FILEWRITE", Match::Whole, OnWindow<Cmd_FILEWRITE>, {}, 2, 2},
    {"CLOSEOUTFILE", Match::Whole, OnWindow<Cmd_CLOSEOUTFILE>},
    {"OPENINFILE", Match::Whole, OnWindow<Cmd_OPENINFILE>, {}, 2, 2},
    {"CLOSEINFILE", Match::Whole, OnWindow<Cmd_CLOSEINFILE>},
    {"DELETEFILE", Match::Whole, OnWindow<Cmd_DELETEFILE>},
    {"SETFILETYPE", Match::Whole, OnWindow<Cmd_SETFILETYPE>, {}, 2, 2},
    {"SETFILECREATOR", Match::Whole, OnWindow<Cmd_SETFILECREATOR>, {}, 2, 2},
};
}  // namespace

std::span<const KeywordRow> FileCommandRows() { return kRows; }

}  // namespace kl
