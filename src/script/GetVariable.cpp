// GetVariable: one operand of a numeric expression to a number. The rules
// are tried in a fixed order and the first that applies gives the value:
// number, "0", numeric variable, system value, array element, built-in
// function (names matched as prefixes), user function, parenthesised group,
// and at last a new numeric variable of value 0.
#include <array>
#include <cmath>
#include <random>

#include "base/Compiler.h"
#include "formats/text/Utf8.h"
#include "platform/Platform.h"
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Faults.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

// Turns an operand text into an OperandInfo once and evaluates that form as often as needed.
// MakeOperandInfo settles what the text alone decides and binds the variable slots, whose contents
// are read at evaluation. Rules then walks the choices in order, filling in the index plan, the
// user function and its cut arguments when a rule first needs them. EvalOperand and
// EvalCallOperand turn a thrown fault into a report and the value 0, so callers test Running()
// before they trust a result. The built-ins do the same after evaluating an argument, since an
// argument can stop the run.
constexpr double kPi = 3.141592653589793;

// The order must match kSystemNames: MakeOperandInfo stores the index of the matching name in
// info.system, and SystemValue switches on it as one of these values.
enum System {
    kPI, kTICKS, kMOUSEX, kMOUSEY, kMOUSEDOWN, kTRUE, kFALSE, kWINDOWTOP, kWINDOWLEFT, kWINDOWWIDTH,
    kWINDOWHEIGHT, kSCREENCOUNT, kCURRENTCARD, kOPTIONKEY, kCOMMANDKEY, kCONTROLKEY, kSHIFTKEY,
};
constexpr std::string_view kSystemNames[] = {
    "PI", "TICKS", "MOUSEX", "MOUSEY", "MOUSEDOWN", "TRUE", "FALSE", "WINDOWTOP", "WINDOWLEFT", "WINDOWWIDTH",
    "WINDOWHEIGHT", "SCREENCOUNT", "CURRENTCARD", "OPTIONKEY", "COMMANDKEY", "CONTROLKEY", "SHIFTKEY",
};

// s without its last character.
std::string_view DropLastChar(std::string_view s) {
    // Counts UTF-8 characters, not bytes, so a last character of several bytes goes as a whole. An
    // empty text comes back unchanged.
    size_t n = utf8::Length(s);
    return n == 0 ? s : s.substr(0, utf8::Offset(s, n - 1));
}

// Splits the text at its first parenthesis: "max(a,2)" gives base "max" and inner "a,2". The slots
// bound here stay attached to the form, so a later evaluation tests their exists flag instead of
// looking the name up again.
OperandInfo MakeOperandInfo(script::Engine& e, std::string_view op) {
    OperandInfo info;
    info.text = std::string(op);
    info.val = Val(op);
    info.isZeroText = op == "0";
    info.folded = Fold(op);
    // Two texts are equal but for case when their folds are equal: the
    // operand's fold is made once, the names' folds once per run.
    static const auto kFoldedSystemNames = [] {
        std::array<std::string, std::size(kSystemNames)> f;
        for (size_t s = 0; s < f.size(); ++s) f[s] = Fold(kSystemNames[s]);
        return f;
    }();
    for (size_t s = 0; s < std::size(kSystemNames); ++s) {
        if (info.folded == kFoldedSystemNames[s]) {
            info.system = int(s);
            break;
        }
    }
    size_t p = op.find('(');
    info.hasParen = p != std::string_view::npos;
    info.base = std::string(op.substr(0, p));
    info.baseFolded = Fold(info.base);
    // Without a parenthesis inner is the text less its last character, so a non-empty inner does
    // not prove a call: "score" has inner "scor", while the one-letter "x" has none and skips the
    // array rule.
    info.inner = std::string(info.hasParen ? DropLastChar(op.substr(p + 1)) : DropLastChar(op));
    // Only a name can be a variable: a number or "0" never reaches the stores.
    if (info.val == 0 && !info.isZeroText) info.num = &SlotOf(e, e.vars->numvars, info.folded);
    // Stays unset when inner is empty, so code that reads info.array has to test inner first, as
    // Rules, EvalCallOperand and QuickElement do.
    if (!info.inner.empty()) info.array = &SlotOf(e, e.vars->numarrays, info.baseFolded);
    info.builtin = e.FindNumber(op);
    if (info.builtin) {
        info.call.operand = info.text;
        info.call.hasParen = info.hasParen;
        info.call.argText = info.inner;
        info.call.args = GameMethods::BreakUpByComma(info.inner).Arguments;
    }
    // True when nothing but a numeric variable or an array can come before the built-in. Operand
    // in Expressions.cpp tries the variable through QuickOperand and then goes to EvalCallOperand,
    // which has just the array left to test.
    info.builtinAfterStores = info.builtin && info.val == 0 && !info.isZeroText && info.system < 0;
    info.group = op.size() >= 2 && op.front() == '(' && op.back() == ')';
    if (info.group) info.groupInside = std::string(op.substr(1, op.size() - 2));
    return info;
}

// Read afresh at each evaluation, as none of these values is kept in the form. Shift is the
// default case, so a value added to System without a case of its own would read the Shift key.
double SystemValue(script::Engine& e, int which) {
    Platform& p = e.platform();
    switch (which) {
        case kPI: return kPi;
        case kTICKS: return double(p.ticks());
        case kMOUSEX: return e.window().mousePosition().x;
        case kMOUSEY: return e.window().mousePosition().y;
        case kMOUSEDOWN: return p.mouseButtonDown() ? 1 : 0;
        case kTRUE: return 1;
        case kFALSE: return 0;
        case kWINDOWTOP: return e.window().geometry().top;
        case kWINDOWLEFT: return e.window().geometry().left;
        case kWINDOWWIDTH: return e.window().geometry().width;
        case kWINDOWHEIGHT: return e.window().geometry().height;
        case kSCREENCOUNT: return p.screenCount();
        case kCURRENTCARD: return e.host().CurrentCardNumber();
        case kOPTIONKEY: return p.modifierDown(Platform::Modifier::Option) ? 1 : 0;
        case kCOMMANDKEY: return p.modifierDown(Platform::Modifier::Command) ? 1 : 0;
        case kCONTROLKEY: return p.modifierDown(Platform::Modifier::Control) ? 1 : 0;
        default: return p.modifierDown(Platform::Modifier::Shift) ? 1 : 0;
    }
}

// The engine's numeric functions. A missing argument reads as empty (0 or
// the empty text) without evaluating anything, and nothing is read past the
// arguments given.
double Num(script::Engine& e, const Call& c, size_t k) { return k <= c.Count() ? CallMath(e, c, k) : 0; }
// k counts from 1, as in Num.
std::string Text(script::Engine& e, const Call& c, size_t k) {
    return k <= c.Count() ? CallText(e, c, k) : std::string();
}

// The function is a template argument, so each instance has the plain signature that a NumberRow
// holds. F is not applied once the argument has stopped the run.
template <double (*F)(double)>
double Unary(script::Engine& e, const Call& c) {
    double x = CallMath(e, c);
    return e.Running() ? F(x) : 0.0;
}
// The second argument is not evaluated when the first stops the run. A missing one counts as 0, so
// MAX(-3) gives 0 and POW(5) gives 1.
template <double (*F)(double, double)>
double Binary(script::Engine& e, const Call& c) {
    double x = Num(e, c, 1);
    if (!e.Running()) return 0.0;
    double y = Num(e, c, 2);
    return e.Running() ? F(x, y) : 0.0;
}
// Takes degrees: SIN(30) passes 30 * kPi / 180, about 0.5236, to std::sin and gives about 0.5.
template <double (*F)(double)>
double Degrees(script::Engine& e, const Call& c) {
    double x = CallMath(e, c);
    return e.Running() ? F(x * kPi / 180) : 0.0;
}
// When the comparison is false y is the result, so a NaN in x yields y and a NaN in y yields NaN.
// Min behaves alike.
double Max(double x, double y) { return x > y ? x : y; }
double Min(double x, double y) { return x < y ? x : y; }
double Pow(double x, double y) { return std::pow(x, y); }
double Sqrt(double x) { return std::sqrt(x); }
double Round(double x) { return std::round(x); }  // halves away from zero
double Abs(double x) { return std::fabs(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

// Evaluates twice: the argument as a string, then the resulting text as a numeric expression, so
// VAL("2+3") gives 5. The second step runs with computedText set, which Rules consults before it
// charges the operand cache.
double fnVAL(script::Engine& e, const Call& c) {
    std::string text = CallText(e, c);
    return e.Running() ? e.MathOfComputedText(text) : 0;
}
// The view may point into scratch, so scratch has to outlive it. fnASC follows the same pattern.
double fnLEN(script::Engine& e, const Call& c) {
    std::string scratch;
    std::string_view text = CallTextView(e, c, scratch);
    return e.Running() ? double(Len(text)) : 0;
}
double fnSCREENDEPTH(script::Engine& e, const Call& c) {
    int n = TruncToInt(CallMath(e, c));
    if (!e.Running()) return 0;
    // Screens count from 1. The test of Running() comes first so that a failed argument does not
    // also raise this error.
    if (n < 1 || n > e.platform().screenCount()) {
        e.Error(c.operand, "Invalid screen number: " + Str(n));
        return 0;
    }
    return e.platform().screenDepthOf(n);
}
double fnRANDOM(script::Engine& e, const Call& c) {
    // The order is visible in results: in RANDOM(RANDOM(6)) the outer call takes its number from
    // e.Random before the inner one, and drawing after n would change the sequence. With n = 6, r
    // = 0.42 gives ceil(2.52) = 3; an r of exactly 0 gives 0.
    double r = std::uniform_real_distribution<double>(0.0, 1.0)(e.Random);  // drawn before n
    double n = CallMath(e, c);
    return e.Running() ? std::ceil(r * n) : 0;
}
double fnASC(script::Engine& e, const Call& c) {
    std::string scratch;
    std::string_view text = CallTextView(e, c, scratch);
    return e.Running() ? double(Asc(text)) : 0;
}
double fnINSTR(script::Engine& e, const Call& c) {
    // Three arguments are start, text and sought text; with fewer, the text comes first and no
    // start is passed.
    if (c.Count() >= 3) {
        int start = TruncToInt(Num(e, c, 1));
        if (!e.Running()) return 0;
        std::string s = Text(e, c, 2);
        if (!e.Running()) return 0;
        std::string find = Text(e, c, 3);
        return e.Running() ? double(InStr(start, s, find)) : 0;
    }
    std::string s = Text(e, c, 1);
    if (!e.Running()) return 0;
    std::string find = Text(e, c, 2);
    return e.Running() ? double(InStr(s, find)) : 0;
}
double fnCOUNTARRAY(script::Engine& e, const Call& c) {
    // The argument is a name, not an expression, so it is looked up without being evaluated.
    auto* arr = e.vars->numarrays.Find(c.argText);  // the name exactly as written
    if (!arr) {
        e.Error(e.ScriptLine, "Tried to access uninitialized array.");
        return 0;
    }
    return double((*arr)->thearray.size());
}
double fnCOUNTFIELDS(script::Engine& e, const Call& c) {
    std::string s = Text(e, c, 1);
    if (!e.Running()) return 0;
    std::string sep = Text(e, c, 2);
    return e.Running() ? double(CountFields(s, sep)) : 0;
}

// No name here begins another, so an operand cannot match two rows. Prefix matching also catches
// longer names: MAXIMUM reaches MAX unless a numeric variable or an array of that name exists,
// since Rules tries those first.
const NumberRow kNumberFunctions[] = {
    {"VAL", Match::Prefix, fnVAL},
    {"MAX", Match::Prefix, Binary<Max>},
    {"MIN", Match::Prefix, Binary<Min>},
    {"POW", Match::Prefix, Binary<Pow>},
    {"SQRT", Match::Prefix, Unary<Sqrt>},
    {"ROUND", Match::Prefix, Unary<Round>},
    {"ABS", Match::Prefix, Unary<Abs>},
    {"SIN", Match::Prefix, Degrees<Sin>},
    {"COS", Match::Prefix, Degrees<Cos>},
    {"TAN", Match::Prefix, Degrees<Tan>},
    {"LEN", Match::Prefix, fnLEN},
    {"SCREENDEPTH", Match::Prefix, fnSCREENDEPTH},
    {"RANDOM", Match::Prefix, fnRANDOM},
    {"ASC", Match::Prefix, fnASC},
    {"INSTR", Match::Prefix, fnINSTR},
    {"COUNTARRAY", Match::Prefix, fnCOUNTARRAY},
    {"COUNTFIELDS", Match::Prefix, fnCOUNTFIELDS},
};

// The first numeric user function named base (case-blind), or none. The
// operand keeps what it found for the rest of the run (the methods do not
// change while a run goes on); the method at the index kept must still be
// the one found.
KL_NOINLINE KLMethod* FindUserFunction(script::Engine& e, const OperandInfo& info) {
    const auto& methods = e.Methods();
    // A miss is kept as null at index 0, a slot the search never looks at. UserFunction accepts
    // that miss as long as methods[0] is itself null; otherwise it searches again.
    info.userMethod = nullptr;
    info.userAt = 0;
    for (size_t j = 1; j < methods.size(); ++j) {
        const auto& m = methods[j];
        // Equal bytes are equal names; only other texts need the case-blind test.
        if (m && m->ReturnType == 1 && (m->Name == info.base || EqualsNoCase(m->Name, info.base))) {
            info.userMethod = m.get();
            info.userAt = j;
            break;
        }
    }
    info.userEpoch = e.runEpoch;
    return info.userMethod;
}
inline KLMethod* UserFunction(script::Engine& e, const OperandInfo& info) {
    const auto& methods = e.Methods();
    // The kept pointer is compared with the live entry before use, so a method that has gone or
    // moved leads to a new search rather than a stale call.
    if (info.userEpoch == e.runEpoch && e.keepingRuns > 0 && info.userAt < methods.size() &&
        methods[info.userAt].get() == info.userMethod) [[likely]]
        return info.userMethod;
    return FindUserFunction(e, info);
}

double Rules(script::Engine& e, const OperandInfo& info) {
    if (info.val != 0) return info.val;
    if (info.isZeroText) return 0;
    VariableStores& vars = *e.vars;
    // num is set here: the two returns above cover exactly the cases in which MakeOperandInfo
    // leaves it unset. A variable found here hides a system value of the same name.
    if (info.num->exists) return info.num->value;
    if (info.system >= 0) return SystemValue(e, info.system);
    if (!info.inner.empty()) {
        // A missing array falls through, so "max(1,2)" goes on to the built-in; an existing array
        // named max would hide it.
        if (info.array->exists) {
            // Planned on first use, so the arguments of a function call are not parsed as an
            // index. QuickElement relies on this plan and declines until it is there.
            if (!info.innerPlan) {
                try {
                    info.innerPlan = MathPlanOf(e, info.inner);
                } catch (...) {
                    ReportFault(e, e.ScriptLocation, info.inner, " (Math)");  // as Math reports it
                    return 0;
                }
            }
            std::shared_ptr<MathPlan> index = info.innerPlan;
            // The index is truncated and counts from 1: 2.9 reads thearray[1], while 0.5 becomes 0
            // and is out of bounds.
            int k = TruncToInt(MathPlanned(e, *index, info.inner));
            if (!e.Running()) return 0;
            // The array as it is after the index (a function in it may replace it).
            if (!info.array->exists) throw KeyNotFoundError("no array " + info.base);
            std::shared_ptr<KLNumArray> keep = info.array->value;
            if (k < 1 || size_t(k) > keep->thearray.size()) {
                ScriptError(e, e.ScriptLocation, e.ScriptLine, "Array out of bounds.");
                return 0;
            }
            return keep->thearray[size_t(k - 1)];
        }
    }
    if (info.builtin) return info.builtin->run(e, info.call);
    if (KLMethod* m = UserFunction(e, info)) {
        if (!info.hasParen) return double(m->RunInteger(e, std::string()));
        if (!info.userArgs) {
            try {
                auto cut = std::make_shared<CallArguments>();
                cut->cut = GameMethods::BreakUpByComma(info.inner);
                cut->math.resize(cut->cut.Arguments.size());
                // The arguments come after the operand was made and Bytes() leaves them out, so
                // they are charged here. The assignment follows last: if anything above throws,
                // userArgs stays unset.
                if (!e.computedText) e.Caches().operands.Charge(cut->Bytes());
                info.userArgs = std::move(cut);
            } catch (...) {
                ReportFault(e, e.ScriptLocation, info.inner, " (KLMethod.RunInteger)");  // as the call reports it
                return 0;
            }
        }
        // Holds the cut arguments for the length of the call, whatever happens to info.userArgs
        // while the method runs.
        std::shared_ptr<CallArguments> keep = info.userArgs;
        return double(m->RunInteger(e, info.inner, *keep));
    }
    if (info.hasParen) {
        if (info.group) {
            // "(2+3)" is evaluated as the expression "2+3" through Math, which puts it one nesting
            // level deeper and under the nesting limit.
            double v = e.Math(info.groupInside);
            return e.Running() ? v : 0;
        }
        ScriptError(e, e.ScriptLocation, info.text, "Unknown integer function.");
        return 0;
    }
    // Reading a name has a side effect: the variable exists from now on, and the next evaluation
    // stops at the num->exists rule.
    vars.numvars.Set(*info.num, info.text, 0.0);  // an unassigned variable comes to be
    return 0;
}

}  // namespace

std::span<const NumberRow> EngineNumberFunctions() { return kNumberFunctions; }

// An estimate of the form as first made; innerPlan and userArgs, filled in later, are not part of
// it.
size_t OperandInfo::Bytes() const {
    size_t n = text.size() + folded.size() + base.size() + inner.size() + baseFolded.size() + groupInside.size();
    for (const auto& a : call.args) n += a.size() + sizeof(std::string);
    return n + 8 * sizeof(std::string);
}

// Plans share the form by pointer, so what Rules adds to it later serves their next evaluations
// too.
std::shared_ptr<OperandInfo> OperandOf(script::Engine& e, std::string_view op) {
    return FormOf(e, e.Caches().operands, op, [&](std::string_view t) { return MakeOperandInfo(e, t); });
}

double EvalOperand(script::Engine& e, const OperandInfo& info) {
    try {
        return Rules(e, info);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, info.text, " (GetVariable)");
        return 0;
    }
}

// Needs info.builtinAfterStores, and a numeric variable of this name must already have been ruled
// out; otherwise builtin may be null or the variable would be passed over.
double EvalCallOperand(script::Engine& e, const OperandInfo& info) {
    try {
        // Rules from the array rule on: the rules before it do not apply.
        if (!info.inner.empty() && info.array->exists) [[unlikely]]
            return Rules(e, info);
        return info.builtin->run(e, info.call);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, info.text, " (GetVariable)");
        return 0;
    }
}

double script::Engine::GetVariable(const std::string& operand) {
    try {
        // EvalOperand reports its own faults; the outer catch is for those thrown while OperandOf
        // makes the form.
        return EvalOperand(*this, *OperandOf(*this, operand));
    } catch (...) {
        ReportFault(*this, ScriptLocation, operand, " (GetVariable)");
        return 0;
    }
}

}  // namespace kl
