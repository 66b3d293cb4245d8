// The file functions: FILEEXISTS and FILEDATALENGTH (numeric), and
// FILEREADLINE$, FILEREAD$, OPENFILE$, SAVEFILE$, FILETYPE$, FILECREATOR$,
// SYSTEMFOLDER$ and PREFERENCESFOLDER$. A string function that reports an
// error yields the empty string; nothing more is evaluated once the game
// has stopped.
#include <algorithm>

#include "base/Paths.h"
#include "files/FileKinds.h"
#include "files/FileSlots.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Limits.h"
#include "script/Numbers.h"

namespace kl {

namespace {

// The item of an existing file or folder, or nothing.
std::optional<GameFile> Existing(GameWindow& w, const std::string& path) {
    std::optional<GameFile> item = w.SpecialGetFolderItem(path);
    if (item && !w.Files.access.Exists(*item)) item.reset();
    return item;
}

CodedFile Coded(const GameFile& f) { return {f.path, f.within, f.writable}; }

void ReportAtLine(GameWindow& w, const std::string& message) {
    GameMethods::ShowError(w.game, w.engine.ScriptLocation, w.engine.ScriptLine, message);
}

std::string Uninitialized(int n) { return "Tried to access uninitialized file ID \"" + Str(n) + "\"."; }

// A dialog's answer: a path the game may reach from now on.
std::string Chosen(GameWindow& w, const FileDialogRequest& req) {
    std::string path = w.platform.dialogs().fileDialog(req);
    return w.Files.access.AllowChosen(path);
}

}  // namespace

double fnFILEEXISTS(GameWindow& w, const Call& c) {
    std::string path = w.ProcessString(c.argText);
    return Existing(w, path) ? 1 : 0;
}

double fnFILEDATALENGTH(GameWindow& w, const Call& c) {
    std::string path = w.ProcessString(c.argText);
    if (!w.game.Running) return 0;
    if (std::optional<GameFile> item = Existing(w, path)) return double(w.Files.access.Size(*item).value_or(0));
    w.engine.Error(c.operand, "Invalid file path: " + path);
    return 0;
}

// Reads to the next Chr(13), which is consumed; the end of the file ends the
// line too. A Chr(10) is an ordinary byte.
std::string fnFILEREADLINE(GameWindow& w, const Call& c) {
    int n = TruncToInt(w.Math(c.Arg(1)));
    if (!w.game.Running) return {};
    if (n < 1 || n > 5) {
        ReportAtLine(w, "Invalid file number: " + Str(n));
        return {};
    }
    InputFile* in = w.Files.FILEIN[size_t(n)].get();
    if (!in) {
        ReportAtLine(w, Uninitialized(n));
        return {};
    }
    std::string result;
    for (int b = in->readByte(); b >= 0 && b != '\r'; b = in->readByte()) {
        result += char(b);
        CheckTextSize(result.size());
    }
    return result;
}

// The slot is tested before the range, so the number 0 is an uninitialized file.
std::string fnFILEREAD(GameWindow& w, const Call& c) {
    int n = TruncToInt(w.Math(c.Arg(1)));
    if (!w.game.Running) return {};
    if (n >= 0 && n <= 5 && !w.Files.FILEIN[size_t(n)]) {
        ReportAtLine(w, Uninitialized(n));
        return {};
    }
    if (n < 1 || n > 5) {
        ReportAtLine(w, "Invalid file number: " + Str(n));
        return {};
    }
    int count = TruncToInt(w.Math(c.Arg(2)));
    if (!w.game.Running || count <= 0) return {};
    // Never more than one text can hold: a larger read is a fault of the script.
    std::string bytes = w.Files.FILEIN[size_t(n)]->read(std::min<uint64_t>(uint64_t(count), kMaxTextBytes + 1));
    CheckTextSize(bytes.size());
    return bytes;
}

std::string fnOPENFILE(GameWindow& w, const Call& c) {
    std::string kinds = w.ProcessString(c.argText);
    if (!w.game.Running) return {};
    FileDialogRequest req;
    req.mode = FileDialogRequest::Open;
    req.kinds = kinds;
    req.folder = w.Files.access.GameDataFolder();
    req.shows = ShownFiles(w.Files.codes, kinds);
    return Chosen(w, req);
}

std::string fnSAVEFILE(GameWindow& w, const Call& c) {
    std::string name = w.ProcessString(c.argText);
    if (!w.game.Running) return {};
    FileDialogRequest req;
    req.mode = FileDialogRequest::Save;
    req.kinds = "special/any";
    req.folder = w.Files.access.GameDataFolder();
    req.name = FileName(name);  // a name, never a place: the dialog starts in the game's folder
    return Chosen(w, req);
}

std::string fnFILETYPE(GameWindow& w, const Call& c) {
    std::string path = w.ProcessString(c.argText);
    if (!w.game.Running) return {};
    std::optional<GameFile> item = Existing(w, path);
    return item ? w.Files.codes.Type(Coded(*item)) : std::string();
}

std::string fnFILECREATOR(GameWindow& w, const Call& c) {
    std::string path = w.ProcessString(c.argText);
    if (!w.game.Running) return {};
    std::optional<GameFile> item = Existing(w, path);
    return item ? w.Files.codes.Creator(Coded(*item)) : std::string();
}

std::string fnSYSTEMFOLDER(GameWindow& w, const Call&) { return FileAccess::SystemFolder(); }
std::string fnPREFERENCESFOLDER(GameWindow& w, const Call&) { return w.Files.access.PreferencesFolder(); }

namespace {
const NumberRow kNumbers[] = {
    {"FILEEXISTS", Match::Prefix, OnWindowNumber<fnFILEEXISTS>},
    {"FILEDATALENGTH", Match::Prefix, OnWindowNumber<fnFILEDATALENGTH>},
};
const TextRow kTexts[] = {
    {"FILEREADLINE$", Match::Prefix, OnWindowText<fnFILEREADLINE>},
    {"OPENFILE$", Match::Prefix, OnWindowText<fnOPENFILE>},
    {"SAVEFILE$", Match::Prefix, OnWindowText<fnSAVEFILE>},
    {"FILETYPE$", Match::Prefix, OnWindowText<fnFILETYPE>},
    {"FILECREATOR$", Match::Prefix, OnWindowText<fnFILECREATOR>},
    {"SYSTEMFOLDER$", Match::Prefix, OnWindowText<fnSYSTEMFOLDER>},
    {"PREFERENCESFOLDER$", Match::Prefix, OnWindowText<fnPREFERENCESFOLDER>},
    {"FILEREAD$", Match::Prefix, OnWindowText<fnFILEREAD>},
};
}  // namespace

std::span<const NumberRow> FileFunctionRows() { return kNumbers; }
std::span<const TextRow> FileTextFunctionRows() { return kTexts; }

}  // namespace kl
