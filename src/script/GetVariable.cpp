// GetVariable: one operand of a numeric expression to a number. The rules
// are tried in a fixed order and the first that applies gives the value:
// number, "0", numeric variable, system value, array element, built-in
// function (names matched as prefixes), user function, parenthesised group,
// and at last a new numeric variable of value 0.
#include <cmath>
#include <random>

#include "formats/text/Utf8.h"
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Faults.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

constexpr double kPi = 3.141592653589793;

enum System {
    kPI, kTICKS, kMOUSEX, kMOUSEY, kMOUSEDOWN, kTRUE, kFALSE, kWINDOWTOP, kWINDOWLEFT, kWINDOWWIDTH,
    kWINDOWHEIGHT, kSCREENCOUNT, kCURRENTCARD, kOPTIONKEY, kCOMMANDKEY, kCONTROLKEY, kSHIFTKEY,
};
constexpr std::string_view kSystemNames[] = {
    "PI", "TICKS", "MOUSEX", "MOUSEY", "MOUSEDOWN", "TRUE", "FALSE", "WINDOWTOP", "WINDOWLEFT", "WINDOWWIDTH",
    "WINDOWHEIGHT", "SCREENCOUNT", "CURRENTCARD", "OPTIONKEY", "COMMANDKEY", "CONTROLKEY", "SHIFTKEY",
};

// The built-in functions in the order they are tried.
enum Builtin {
    bVAL, bSOUNDPLAYING, bPROMPT, bMAX, bMIN, bPOW, bSQRT, bROUND, bABS, bSIN, bCOS, bTAN, bLEN,
    bSCREENDEPTH, bRANDOM, bASC, bINSTR, bSPRITEVALID, bSPRITEWIDTH, bSPRITEHEIGHT, bSPRITESCALE,
    bSPRITEXREPEAT, bSPRITEYREPEAT, bSPRITEXSCALE, bSPRITEYSCALE, bSPRITEX, bSPRITEY, bSPRITEFADE,
    bSPRITESTOUCHING, bSPRITETOUCHINGXY, bCOUNTARRAY, bCOUNTFIELDS, bFILEEXISTS, bFILEDATALENGTH,
};
constexpr std::string_view kBuiltinNames[] = {
    "VAL", "SOUNDPLAYING", "PROMPT", "MAX", "MIN", "POW", "SQRT", "ROUND", "ABS", "SIN", "COS", "TAN", "LEN",
    "SCREENDEPTH", "RANDOM", "ASC", "INSTR", "SPRITEVALID", "SPRITEWIDTH", "SPRITEHEIGHT", "SPRITESCALE",
    "SPRITEXREPEAT", "SPRITEYREPEAT", "SPRITEXSCALE", "SPRITEYSCALE", "SPRITEX", "SPRITEY", "SPRITEFADE",
    "SPRITESTOUCHING", "SPRITETOUCHINGXY", "COUNTARRAY", "COUNTFIELDS", "FILEEXISTS", "FILEDATALENGTH",
};

// s without its last character.
std::string_view DropLastChar(std::string_view s) {
    size_t n = utf8::Length(s);
    return n == 0 ? s : s.substr(0, utf8::Offset(s, n - 1));
}

OperandInfo MakeOperandInfo(std::string_view op) {
    OperandInfo info;
    info.text = std::string(op);
    info.val = Val(op);
    info.isZeroText = op == "0";
    info.folded = Fold(op);
    for (size_t s = 0; s < std::size(kSystemNames); ++s) {
        if (EqualsNoCase(op, kSystemNames[s])) {
            info.system = int(s);
            break;
        }
    }
    size_t p = op.find('(');
    info.hasParen = p != std::string_view::npos;
    info.base = std::string(op.substr(0, p));
    info.baseFolded = Fold(info.base);
    info.inner = std::string(info.hasParen ? DropLastChar(op.substr(p + 1)) : DropLastChar(op));
    for (size_t b = 0; b < std::size(kBuiltinNames); ++b) {
        if (!StartsWithNoCase(op, kBuiltinNames[b])) continue;
        if (b == bPROMPT && StartsWithNoCase(op, "PROMPTC")) continue;
        info.builtin = int(b);
        break;
    }
    if (info.builtin >= 0) info.args = GameMethods::BreakUpByComma(info.inner).Arguments;
    info.group = op.size() >= 2 && op.front() == '(' && op.back() == ')';
    if (info.group) info.groupInside = std::string(op.substr(1, op.size() - 2));
    return info;
}

double SystemValue(GameWindow& w, int which) {
    Platform& p = w.platform;
    switch (which) {
        case kPI: return kPi;
        case kTICKS: return double(p.ticks());
        case kMOUSEX: return w.win.mousePosition().x;
        case kMOUSEY: return w.win.mousePosition().y;
        case kMOUSEDOWN: return p.mouseButtonDown() ? 1 : 0;
        case kTRUE: return 1;
        case kFALSE: return 0;
        case kWINDOWTOP: return w.win.geometry().top;
        case kWINDOWLEFT: return w.win.geometry().left;
        case kWINDOWWIDTH: return w.win.geometry().width;
        case kWINDOWHEIGHT: return w.win.geometry().height;
        case kSCREENCOUNT: return p.screenCount();
        case kCURRENTCARD: return w.card;
        case kOPTIONKEY: return p.modifierDown(Platform::Modifier::Option) ? 1 : 0;
        case kCOMMANDKEY: return p.modifierDown(Platform::Modifier::Command) ? 1 : 0;
        case kCONTROLKEY: return p.modifierDown(Platform::Modifier::Control) ? 1 : 0;
        default: return p.modifierDown(Platform::Modifier::Shift) ? 1 : 0;
    }
}

// Argument k of a function's list. Decided: a missing argument reads as
// empty (0 or the empty text) without evaluating anything, and nothing is
// read past the arguments given.
struct Args {
    GameWindow& w;
    const OperandInfo& info;
    double Num(size_t k) const { return k < info.args.size() ? w.Math(info.args[k]) : 0; }
    std::string Text(size_t k) const { return k < info.args.size() ? w.ProcessString(info.args[k]) : std::string(); }
    size_t Count() const { return info.args.size() - 1; }
};

double Builtin(GameWindow& w, const OperandInfo& info) {
    const bool& running = w.game.Running;
    const std::string& inner = info.inner;
    Args a{w, info};
    auto unary = [&](double (*f)(double)) {
        double x = w.Math(inner);
        return running ? f(x) : 0.0;
    };
    auto binary = [&](double (*f)(double, double)) {
        double x = a.Num(1);
        if (!running) return 0.0;
        double y = a.Num(2);
        return running ? f(x, y) : 0.0;
    };
    auto degrees = [&](double (*f)(double)) {
        double x = w.Math(inner);
        return running ? f(x * kPi / 180) : 0.0;
    };
    switch (info.builtin) {
        case bVAL: {
            std::string text = w.ProcessString(inner);
            return running ? w.Math(text) : 0;
        }
        case bSOUNDPLAYING: return w.SoundPlayingFunction(info.text, inner);
        case bPROMPT: return w.PromptFunction(info.text, inner);
        case bMAX: return binary([](double x, double y) { return x > y ? x : y; });
        case bMIN: return binary([](double x, double y) { return x < y ? x : y; });
        case bPOW: return binary([](double x, double y) { return std::pow(x, y); });
        case bSQRT: return unary([](double x) { return std::sqrt(x); });
        case bROUND: return unary([](double x) { return std::round(x); });  // halves away from zero
        case bABS: return unary([](double x) { return std::fabs(x); });
        case bSIN: return degrees([](double x) { return std::sin(x); });
        case bCOS: return degrees([](double x) { return std::cos(x); });
        case bTAN: return degrees([](double x) { return std::tan(x); });
        case bLEN: {
            std::string text = w.ProcessString(inner);
            return running ? double(Len(text)) : 0;
        }
        case bSCREENDEPTH: {
            int n = TruncToInt(w.Math(inner));
            if (!running) return 0;
            if (n < 1 || n > w.platform.screenCount()) {
                ScriptError(w, w.ScriptLocation, info.text, "Invalid screen number: " + Str(n));
                return 0;
            }
            return w.platform.screenDepthOf(n);
        }
        case bRANDOM: {
            double r = std::uniform_real_distribution<double>(0.0, 1.0)(w.Random);  // drawn before n
            double n = w.Math(inner);
            return running ? std::ceil(r * n) : 0;
        }
        case bASC: {
            std::string text = w.ProcessString(inner);
            return running ? double(Asc(text)) : 0;
        }
        case bINSTR: {
            if (a.Count() >= 3) {
                int start = TruncToInt(a.Num(1));
                if (!running) return 0;
                std::string s = a.Text(2);
                if (!running) return 0;
                std::string find = a.Text(3);
                return running ? double(InStr(start, s, find)) : 0;
            }
            std::string s = a.Text(1);
            if (!running) return 0;
            std::string find = a.Text(2);
            return running ? double(InStr(s, find)) : 0;
        }
        case bCOUNTARRAY: {
            auto* arr = w.vars->numarrays.Find(inner);  // the name exactly as written
            if (!arr) {
                ScriptError(w, w.ScriptLocation, w.ScriptLine, "Tried to access uninitialized array.");
                return 0;
            }
            return double((*arr)->thearray.size());
        }
        case bCOUNTFIELDS: {
            std::string s = a.Text(1);
            if (!running) return 0;
            std::string sep = a.Text(2);
            return running ? double(CountFields(s, sep)) : 0;
        }
        case bFILEEXISTS:
        case bFILEDATALENGTH:
            return w.FileFunction(std::string(kBuiltinNames[size_t(info.builtin)]), info.text, inner);
        default:  // the sprite queries
            return w.SpriteFunction(std::string(kBuiltinNames[size_t(info.builtin)]), info.text, inner);
    }
}

double Rules(GameWindow& w, const OperandInfo& info) {
    if (info.val != 0) return info.val;
    if (info.isZeroText) return 0;
    VariableStores& vars = *w.vars;
    if (double* v = vars.numvars.FindFolded(info.folded)) return *v;
    if (info.system >= 0) return SystemValue(w, info.system);
    if (!info.inner.empty()) {
        if (vars.numarrays.FindFolded(info.baseFolded)) {
            int k = TruncToInt(w.Math(info.inner));
            if (!w.game.Running) return 0;
            // The array as it is after the index (a function in it may replace it).
            auto* now = w.vars->numarrays.FindFolded(info.baseFolded);
            if (!now || !*now) throw KeyNotFoundError("no array " + info.base);
            std::shared_ptr<KLNumArray> keep = *now;
            if (k < 1 || size_t(k) > keep->thearray.size()) {
                ScriptError(w, w.ScriptLocation, w.ScriptLine, "Array out of bounds.");
                return 0;
            }
            return keep->thearray[size_t(k - 1)];
        }
    }
    if (info.builtin >= 0) return Builtin(w, info);
    const auto& methods = w.game.Methods;
    for (size_t j = 1; j < methods.size(); ++j) {
        const auto& m = methods[j];
        if (m && m->ReturnType == 1 && EqualsNoCase(m->Name, info.base))
            return double(m->RunInteger(w, info.hasParen ? info.inner : std::string()));
    }
    if (info.hasParen) {
        if (info.group) {
            double v = w.Math(info.groupInside);
            return w.game.Running ? v : 0;
        }
        ScriptError(w, w.ScriptLocation, info.text, "Unknown integer function.");
        return 0;
    }
    vars.numvars.SetFolded(info.folded, info.text, 0);  // an unassigned variable comes to be
    return 0;
}

}  // namespace

size_t OperandInfo::Bytes() const {
    size_t n = text.size() + folded.size() + base.size() + inner.size() + baseFolded.size() + groupInside.size();
    for (const auto& a : args) n += a.size() + sizeof(std::string);
    return n + 8 * sizeof(std::string);
}

std::shared_ptr<OperandInfo> OperandOf(GameWindow& w, std::string_view op) {
    return w.Caches().operands.Get(op, MakeOperandInfo);
}

double EvalOperand(GameWindow& w, const OperandInfo& info) {
    try {
        return Rules(w, info);
    } catch (...) {
        ReportFault(w, w.ScriptLocation, info.text, " (GetVariable)");
        return 0;
    }
}

double GameWindow::GetVariable(const std::string& operand) {
    try {
        return EvalOperand(*this, *OperandOf(*this, operand));
    } catch (...) {
        ReportFault(*this, ScriptLocation, operand, " (GetVariable)");
        return 0;
    }
}

}  // namespace kl
