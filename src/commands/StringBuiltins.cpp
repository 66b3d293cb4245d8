// The built-in string functions, in their recognition order.
#include "app/GameMethods.h"
#include "commands/StringFunctions.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl::StringFunctions {

namespace {

bool running(GameWindow& w) { return w.game.Running; }

// ---- the fixed-value names ----
std::string fnWINDOWTITLE(GameWindow& w, const Call&) { return w.win.title(); }
std::string dateTime(GameWindow& w, DateTimeForm f) { return w.platform.dateTimeText(f); }
std::string fnLONGDATE(GameWindow& w, const Call&) { return dateTime(w, DateTimeForm::LongDate); }
std::string fnSHORTDATE(GameWindow& w, const Call&) { return dateTime(w, DateTimeForm::ShortDate); }
std::string fnLONGTIME(GameWindow& w, const Call&) { return dateTime(w, DateTimeForm::LongTime); }
std::string fnSHORTTIME(GameWindow& w, const Call&) { return dateTime(w, DateTimeForm::ShortTime); }

// ---- numbers and characters ----
std::string fnSTR(GameWindow& w, const Call& c) {
    double v = w.Math(c.argText);
    return running(w) ? GameMethods::GoodStr(v) : std::string();
}

std::string fnCHR(GameWindow& w, const Call& c) {
    int code = TruncToInt(w.Math(c.argText));
    return running(w) ? Chr(code) : std::string();
}

std::string fnMID(GameWindow& w, const Call& c) {
    Arguments a(w, c);
    std::string text = a.text(1);
    int start = a.whole(2);
    if (a.count() == 2) return running(w) ? Mid(text, start) : std::string();
    int length = a.whole(3);  // MID$ with one argument reads length 0: the empty text
    return running(w) ? Mid(text, start, length) : std::string();
}

// ---- case and white space: one string expression ----
template <std::string (*Op)(std::string_view)>
std::string oneText(GameWindow& w, const Call& c) {
    std::string text = w.ProcessString(c.argText);
    return running(w) ? Op(text) : std::string();
}

// ---- fields and replacing ----
std::string fnNTHFIELD(GameWindow& w, const Call& c) {
    Arguments a(w, c);
    std::string text = a.text(1), sep = a.text(2);
    int n = a.whole(3);
    return running(w) ? NthField(text, sep, n) : std::string();
}

template <std::string (*Op)(std::string_view, std::string_view, std::string_view)>
std::string replaceText(GameWindow& w, const Call& c) {
    Arguments a(w, c);
    std::string text = a.text(1), find = a.text(2), with = a.text(3);
    return running(w) ? Op(text, find, with) : std::string();
}

// ---- key codes, as the window's key events deliver them ----
template <char Code>
std::string keyCode(GameWindow&, const Call&) {
    return std::string(1, Code);
}

std::string fnFONTNAME(GameWindow& w, const Call& c) {
    int n = TruncToInt(w.Math(c.argText));
    if (!running(w)) return {};
    std::vector<std::string> fonts = w.platform.fontNames();
    if (n > 0 && size_t(n) <= fonts.size()) return fonts[size_t(n) - 1];
    GameMethods::ShowError(w.game, w.ScriptLocation, c.operand, "Invalid font number: " + std::to_string(n));
    return {};
}

// ---- functions of other subsystems ----
template <std::string (GameWindow::*Fn)(const std::string&, const std::string&)>
std::string elsewhere(GameWindow& w, const Call& c) {
    return (w.*Fn)(c.operand, c.argText);
}

const Builtin kBuiltins[] = {
    {"WINDOWTITLE$", true, fnWINDOWTITLE},
    {"LONGDATE$", true, fnLONGDATE},
    {"SHORTDATE$", true, fnSHORTDATE},
    {"LONGTIME$", true, fnLONGTIME},
    {"SHORTTIME$", true, fnSHORTTIME},
    {"STR$", false, fnSTR},
    {"CHR$", false, fnCHR},
    {"SOCKETLISTEN$", false, elsewhere<&GameWindow::SocketListenFunction>},
    {"MID$", false, fnMID},
    {"LOWERCASE$", false, oneText<Lowercase>},
    {"UPPERCASE$", false, oneText<Uppercase>},
    {"TITLECASE$", false, oneText<Titlecase>},
    {"TRIM$", false, oneText<Trim>},
    {"LTRIM$", false, oneText<LTrim>},
    {"RTRIM$", false, oneText<RTrim>},
    {"PROMPT$", false, elsewhere<&GameWindow::PromptStringFunction>},
    {"NTHFIELD$", false, fnNTHFIELD},
    {"REPLACE$", false, replaceText<Replace>},
    {"REPLACEALL$", false, replaceText<ReplaceAll>},
    {"UPARROW$", false, keyCode<30>},
    {"DOWNARROW$", false, keyCode<31>},
    {"LEFTARROW$", false, keyCode<28>},
    {"RIGHTARROW$", false, keyCode<29>},
    {"ESCKEY$", false, keyCode<27>},
    {"FONTNAME$", false, fnFONTNAME},
    {"FILEREADLINE$", false, elsewhere<&GameWindow::FileReadLineFunction>},
    {"OPENFILE$", false, elsewhere<&GameWindow::OpenFileFunction>},
    {"SAVEFILE$", false, elsewhere<&GameWindow::SaveFileFunction>},
    {"FILETYPE$", false, elsewhere<&GameWindow::FileTypeFunction>},
    {"FILECREATOR$", false, elsewhere<&GameWindow::FileCreatorFunction>},
    {"SYSTEMFOLDER$", false, elsewhere<&GameWindow::SystemFolderFunction>},
    {"PREFERENCESFOLDER$", false, elsewhere<&GameWindow::PreferencesFolderFunction>},
    {"FILEREAD$", false, elsewhere<&GameWindow::FileReadFunction>},
};

}  // namespace

const Builtin* FindBuiltin(const std::string& operand) {
    if (operand.empty()) return nullptr;
    unsigned char first = operand[0];
    // Cheap first test: an ASCII first character must be the name's letter.
    auto lower = [](unsigned char ch) { return (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch; };
    for (const Builtin& b : kBuiltins) {
        if (first < 0x80 && lower(first) != lower(static_cast<unsigned char>(b.name[0]))) continue;
        if (b.wholeOperand ? EqualsNoCase(operand, b.name) : StartsWithNoCase(operand, b.name)) return &b;
    }
    return nullptr;
}

std::string Arguments::text(size_t k) {
    if (k < 1 || k > args_.size() || !w_.game.Running) return {};
    return w_.ProcessString(args_[k - 1]);
}

double Arguments::number(size_t k) {
    if (k < 1 || k > args_.size() || !w_.game.Running) return 0;
    return w_.Math(args_[k - 1]);
}

int Arguments::whole(size_t k) { return TruncToInt(number(k)); }

}  // namespace kl::StringFunctions
