// The built-in string functions, in their recognition order.
#include "commands/StringFunctions.h"
#include "platform/Platform.h"
#include "script/Engine.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl::StringFunctions {

namespace {

// Evaluating an argument can stop the run, so each function that evaluates one tests this
// afterwards and returns empty text instead of computing from a leftover value.
bool running(script::Engine& w) { return w.Running(); }

// ---- the fixed-value names ----
std::string fnWINDOWTITLE(script::Engine& w, const Call&) { return w.window().title(); }
std::string dateTime(script::Engine& w, DateTimeForm f) { return w.platform().dateTimeText(f); }
std::string fnLONGDATE(script::Engine& w, const Call&) { return dateTime(w, DateTimeForm::LongDate); }
std::string fnSHORTDATE(script::Engine& w, const Call&) { return dateTime(w, DateTimeForm::ShortDate); }
std::string fnLONGTIME(script::Engine& w, const Call&) { return dateTime(w, DateTimeForm::LongTime); }
std::string fnSHORTTIME(script::Engine& w, const Call&) { return dateTime(w, DateTimeForm::ShortTime); }

// ---- numbers and characters ----
std::string fnSTR(script::Engine& w, const Call& c) {
    double v = CallMath(w, c);
    return running(w) ? GameMethods::GoodStr(v) : std::string();
}

std::string fnCHR(script::Engine& w, const Call& c) {
    int code = TruncToInt(CallMath(w, c));
    return running(w) ? Chr(code) : std::string();
}

std::string fnMID(script::Engine& w, const Call& c) {
    Arguments a(w, c);
    std::string scratch;
    std::string_view text = a.view(1, scratch);
    // MID$ with one argument reads length 0: the empty text.
    const size_t last = a.count() == 2 ? 2 : 3;
    // Slot 0 holds the start and slot 1 the length, so argument k goes to k - 2. With two
    // arguments the loop ends at 2 and the length is never asked for; a fourth argument is never
    // evaluated.
    double number[2] = {0, 0};
    for (size_t k = 2; k <= last; ++k) {
        // True means the number is already stored, which includes an absent argument read as 0;
        // only false needs the full evaluation below.
        if (a.quick(k, number[k - 2])) continue;
        // Evaluating this one may change the variable the text shows: the
        // text as it was read is kept first.
        if (text.data() != scratch.data()) {
            // The view must point at the copy before a.number runs. If the length also needs full
            // evaluation, the pointers are equal by then and the copy is not repeated.
            scratch.assign(text);
            text = scratch;
        }
        number[k - 2] = a.number(k);
    }
    if (!running(w)) return {};
    const int start = TruncToInt(number[0]);
    return last == 2 ? Mid(text, start) : Mid(text, start, TruncToInt(number[1]));
}

// ---- case and white space: one string expression ----
template <std::string (*Op)(std::string_view)>
std::string oneText(script::Engine& w, const Call& c) {
    // Declared before the view because the view may point into it; Op returns a string of its own,
    // so nothing refers to scratch after the return.
    std::string scratch;
    std::string_view text = CallTextView(w, c, scratch);
    return running(w) ? Op(text) : std::string();
}

// ---- fields and replacing ----
std::string fnNTHFIELD(script::Engine& w, const Call& c) {
    Arguments a(w, c);
    // Separate declarators run left to right, so the script's arguments are evaluated in their
    // written order, which passing the calls straight to NthField would not guarantee.
    std::string text = a.text(1), sep = a.text(2);
    int n = a.whole(3);
    return running(w) ? NthField(text, sep, n) : std::string();
}

template <std::string (*Op)(std::string_view, std::string_view, std::string_view)>
std::string replaceText(script::Engine& w, const Call& c) {
    Arguments a(w, c);
    std::string text = a.text(1), find = a.text(2), with = a.text(3);
    return running(w) ? Op(text, find, with) : std::string();
}

// ---- key codes, as the window's key events deliver them ----
template <char Code>
std::string keyCode(script::Engine&, const Call&) {
    return std::string(1, Code);
}

std::string fnFONTNAME(script::Engine& w, const Call& c) {
    int n = TruncToInt(CallMath(w, c));
    if (!running(w)) return {};
    std::vector<std::string> fonts = w.platform().fontNames();
    // Font numbers start at 1: with three fonts, 3 gives fonts[2], while 0, 4 and negatives reach
    // the error. Testing n > 0 first keeps a negative from turning into a huge size_t.
    if (n > 0 && size_t(n) <= fonts.size()) return fonts[size_t(n) - 1];
    w.Error(c.operand, "Invalid font number: " + std::to_string(n));
    return {};
}

// No name here is the beginning of another, because the closing "$" separates pairs such as
// REPLACE$ and REPLACEALL$. A new name without it could break that under Match::Prefix.
const TextRow kBuiltins[] = {
    {"WINDOWTITLE$", Match::Whole, fnWINDOWTITLE},
    {"LONGDATE$", Match::Whole, fnLONGDATE},
    {"SHORTDATE$", Match::Whole, fnSHORTDATE},
    {"LONGTIME$", Match::Whole, fnLONGTIME},
    {"SHORTTIME$", Match::Whole, fnSHORTTIME},
    {"STR$", Match::Prefix, fnSTR},
    {"CHR$", Match::Prefix, fnCHR},
    {"MID$", Match::Prefix, fnMID},
    {"LOWERCASE$", Match::Prefix, oneText<Lowercase>},
    {"UPPERCASE$", Match::Prefix, oneText<Uppercase>},
    {"TITLECASE$", Match::Prefix, oneText<Titlecase>},
    {"TRIM$", Match::Prefix, oneText<Trim>},
    {"LTRIM$", Match::Prefix, oneText<LTrim>},
    {"RTRIM$", Match::Prefix, oneText<RTrim>},
    {"NTHFIELD$", Match::Prefix, fnNTHFIELD},
    {"REPLACE$", Match::Prefix, replaceText<Replace>},
    {"REPLACEALL$", Match::Prefix, replaceText<ReplaceAll>},
    {"UPARROW$", Match::Prefix, keyCode<30>},
    {"DOWNARROW$", Match::Prefix, keyCode<31>},
    {"LEFTARROW$", Match::Prefix, keyCode<28>},
    {"RIGHTARROW$", Match::Prefix, keyCode<29>},
    {"ESCKEY$", Match::Prefix, keyCode<27>},
    {"FONTNAME$", Match::Prefix, fnFONTNAME},
};

}  // namespace

std::span<const TextRow> Table() { return kBuiltins; }

// Arguments count from 1. An absent one reads as empty, and after the run stops the remaining ones
// are not evaluated.
std::string Arguments::text(size_t k) {
    if (k < 1 || k > call_.Count() || !e_.Running()) return {};
    return CallText(e_, call_, k);
}

// The result may refer to scratch or to a variable's own text, so the caller keeps scratch alive
// and copies the text before evaluating anything that could change it.
std::string_view Arguments::view(size_t k, std::string& scratch) {
    if (k < 1 || k > call_.Count() || !e_.Running()) return {};
    return CallTextView(e_, call_, scratch, k);
}

// False leaves the argument to number(k).
bool Arguments::quick(size_t k, double& out) {
    if (k < 1 || k > call_.Count() || !e_.Running()) {
        out = 0;
        return true;
    }
    return CallMathQuick(e_, call_, k, out);
}

double Arguments::number(size_t k) {
    if (k < 1 || k > call_.Count() || !e_.Running()) return 0;
    return CallMath(e_, call_, k);
}

int Arguments::whole(size_t k) { return TruncToInt(number(k)); }

}  // namespace kl::StringFunctions

namespace kl {

std::string GameMethods::GoodStr(double value) {
    // TruncToInt saturates, so a value beyond the 32-bit range never compares equal.
    int i = TruncToInt(value);
    // For example 3.0 gives "3"; 2.5 truncates to 2, differs, and goes to Str.
    if (double(i) == value) return std::to_string(i);  // what Format "-#" gives a whole number ("0" for -0)
    return Str(value);
}

}  // namespace kl
