// What the files of the engine share among themselves.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "base/Compiler.h"
#include "script/Arithmetic.h"
#include "script/Builtin.h"
#include "script/Engine.h"
#include "script/Nesting.h"
#include "script/ScriptCache.h"
#include "script/Tracer.h"
#include "script/VariableStores.h"

namespace kl {

// Reports an error through ShowError.
inline void ScriptError(script::Engine& e, const std::string& location, const std::string& statement,
                        const std::string& message) {
    e.host().ShowError(location, statement, message);
}
// Reports the fault being handled (call inside a catch block): its kind and
// the routine's name in parentheses, e.g. "OutOfBoundsException (Math)". A
// fault after the game has ended is not reported a second time.
void ReportFault(script::Engine& e, const std::string& location, const std::string& statement, const char* suffix);

// The engine's statements.
Flow Cmd_LETS(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_LETN(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_DIM(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_APPENDARRAY(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_RESET(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_RETURN(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_ON(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_EXIT(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_FOR(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_SELECT(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_IFL(script::Engine& e, ScriptRun& run, const std::string& line);
Flow Cmd_IF(script::Engine& e, ScriptRun& run, const std::string& line);

// ProcessString's reading of a string expression: literal(piece) for each
// piece of literal text in order (a doubled double quote is the piece "\"";
// pieces in a row make one literal), operand(text) for each operand, both
// parts of e. False when the operands' parentheses do not balance.
template <typename Literal, typename Operand>
bool ScanStringExpression(std::string_view e, Literal&& literal, Operand&& operand) {
    int mode = 0, depth = 0;  // 0 between items, 1 in an operand, 2 in a literal
    size_t from = 0;          // where the operand or literal began
    char prev = 0;
    // Byte by byte: the characters that matter are ASCII, and the others are
    // taken whole. The step past the end flushes the last operand.
    for (size_t k = 0; k <= e.size(); ++k) {
        const bool end = k == e.size();
        const char ch = end ? 0 : e[k];
        if (mode == 0) {
            if (ch == '"') {
                if (prev == '"') literal(e.substr(k, 1));
                mode = 2;
                from = k + 1;
            } else if (ch != '+' && ch != ' ') {
                mode = 1;
                from = k;
            }
        } else if (mode == 1) {
            if (ch == '(') {
                ++depth;
            } else if (ch == ')') {
                --depth;
            } else if ((ch == '+' || end) && depth == 0) {
                operand(e.substr(from, k - from));
                mode = 0;
            }
        } else if (ch == '"') {
            literal(e.substr(from, k - from));
            mode = 0;
        }
        // A literal left open at the end is dropped.
        prev = ch;
    }
    return depth == 0;
}

// The parsed form of a long text counts towards the memory budget while it
// lives, wherever it is held (a cache, the form of a longer text, a line's
// plan, a nested evaluation going on): a line that nests a long text deeply
// holds a form of it per level.
constexpr size_t kChargedFormBytes = size_t(16) << 10;

// make(text) as a shared form, charged to the budget when it is long: an
// out-of-memory fault when the budget cannot take it.
template <typename T, typename Make>
std::shared_ptr<T> MakeForm(script::Engine& e, std::string_view text, Make&& make) {
    if (text.size() < kChargedFormBytes / 4) return std::make_shared<T>(make(text));
    e.CheckHeld(4 * text.size());  // what the form will about hold, before it is made
    auto form = std::make_unique<T>(make(text));
    const size_t cost = text.size() + form->Bytes();
    e.CheckHeld(cost);
    std::shared_ptr<size_t> held = e.formBytes;
    *held += cost;
    return std::shared_ptr<T>(form.release(), [held, cost](T* p) {
        *held -= cost;
        delete p;
    });
}

// The form of text from cache, or, while a computed text is evaluated, made
// on the spot and not kept.
template <typename T, typename Make>
std::shared_ptr<T> FormOf(script::Engine& e, TextCache<T>& cache, std::string_view text, Make&& make) {
    if (e.computedText) return MakeForm<T>(e, text, make);
    if (auto kept = cache.Find(text)) return kept;
    auto form = MakeForm<T>(e, text, make);
    cache.Keep(text, form);
    return form;
}

// Sets a flag for a scope and puts back what it was.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// The slot of a variable name (folded) in a store, given an id when it has
// none yet: a new name counts towards the memory budget.
template <typename V>
VarSlot<V>& SlotOf(script::Engine& e, VarStore<V>& store, std::string_view folded) {
    if (e.vars->names.Find(folded) < 0) [[unlikely]] e.CheckGrowth(2 * folded.size() + 256);
    return store.SlotOf(folded);
}

// A numeric variable name, prepared once (SetVariable's reading of it).
struct NumTarget {
    std::string name;    // trimmed
    std::string folded;  // its key
    bool plain = false;  // no parenthesised form: an ordinary variable
    // Its slot in the stores of the engine it was last used with (a
    // method's parameters are shared by every engine that runs the game).
    mutable NumSlot* slot = nullptr;
    mutable const VariableStores* owner = nullptr;
    KL_ALWAYS_INLINE NumSlot& SlotIn(script::Engine& e) const {
        if (owner != e.vars.get()) [[unlikely]] {
            slot = &SlotOf(e, e.vars->numvars, folded);
            owner = e.vars.get();
        }
        return *slot;
    }
};
NumTarget MakeNumTarget(std::string_view raw);
// SetVariable on a prepared name.
void SetNumTarget(script::Engine& e, const NumTarget& t, double value);
// The same with an ordinary variable's store done in place (a parameter).
inline void SetNumTargetInPlace(script::Engine& e, const NumTarget& t, double value) {
    if (!t.plain) return SetNumTarget(e, t, value);
    try {
        e.vars->numvars.Set(t.SlotIn(e), t.name, value);
        if (e.tracer) [[unlikely]] e.tracer->Number(t.name, value);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, e.ScriptLine, " (SetVariable)");
    }
}

// The trace's record of a LETN line done on its values taken (InlineLet),
// as the full way would give it: attaching a trace takes the same ways.
void TraceInline(script::Engine& e, const InlineLet& q);

// The cached forms.
std::shared_ptr<OperandInfo> OperandOf(script::Engine& e, std::string_view op);
// GetStringVariable's form of an operand, and the operand turned into text.
std::shared_ptr<StringOperand> StringOperandOf(script::Engine& e, const std::string& operand);
std::string StringOfOperand(script::Engine& e, const StringOperand& form);
// GetVariable on a recognised operand, with GetVariable's fault handler.
double EvalOperand(script::Engine& e, const OperandInfo& info);
// EvalOperand of an operand with builtinAfterStores whose text QuickOperand
// has found to be no numeric variable.
double EvalCallOperand(script::Engine& e, const OperandInfo& info);

// Parsed forms looked up once and kept by a branch's line plan, so that a
// line that runs again evaluates without looking its texts up. The empty
// script has no plan (a run of it does nothing at all).
std::shared_ptr<ScriptPlan> ScriptPlanOf(script::Engine& e, const std::string& script);
std::shared_ptr<MathPlan> MathPlanOf(script::Engine& e, const std::string& expression);
std::shared_ptr<StringPlan> StringPlanOf(script::Engine& e, const std::string& expression);
// ExecuteScript, Math and ProcessString on those forms.
// firstLine: the number of the line before the plan's first in the script it
// was taken from (a block body's opening line), for the trace.
Variant RunPlanned(script::Engine& e, const std::shared_ptr<ScriptPlan>& plan, const std::string& location,
                   size_t firstLine = 0);
// RunPlanned on a branch body: a plan that the plan of the run going on
// holds (so that its lines live as long as that run).
Variant RunBranch(script::Engine& e, const std::shared_ptr<ScriptPlan>& plan, const std::string& location,
                  size_t firstLine);
double MathPlanned(script::Engine& e, const MathPlan& plan, const std::string& expression);
std::string ProcessPlanned(script::Engine& e, const StringPlan& plan);
// ProcessPlanned without copying the text where the plan is one string
// variable that exists (with ProcessPlanned's checks): a view of the
// variable's text, valid until a script changes that variable. Any other
// plan's text is made in scratch, which the view then shows.
std::string_view ProcessView(script::Engine& e, const StringPlan& plan, std::string& scratch);
// A plan of the form V$ + "literal" whose operand is the string variable
// with the key folded (the target of a LETS that extends a text).
bool IsSelfAppend(const StringPlan& plan, const std::string& folded);
// ProcessPlanned of such a plan while that variable exists, its result left
// in the variable's text target without copying it. False: nothing was done.
bool AppendPlanned(script::Engine& e, const StringPlan& plan, std::string& target);

// The value of an operand that needs no call: a number, "0", a numeric
// variable, or an element of an array whose index is itself such a plan
// without parentheses (GetVariable's first rules, in their order). False
// when the operand needs the full rules (or would report an error there):
// nothing has been changed then, so the caller may evaluate it again.
bool QuickElement(script::Engine& e, const OperandInfo& info, double& out);
KL_ALWAYS_INLINE inline bool QuickOperand(script::Engine& e, const OperandInfo& info, double& out) {
    if (info.val != 0) out = info.val;
    else if (info.isZeroText) out = 0;
    else if (info.num->exists) out = info.num->value;
    else return info.innerPlan && QuickElement(e, info, out);  // an index made once an array was found
    return true;
}

// The text of an intermediate value read back (GetVariable of Str(v)) where
// that gives v itself or 0; false where Str rounds or names no number.
inline bool QuickReadBack(double& v) {
    if (v == 0) {
        v = 0;  // Str gives "0"
        return true;
    }
    return v == std::trunc(v) && std::fabs(v) < 1e15;  // its digits, exactly
}

// MathPlanned of a plan whose operands call nothing, folded from the left as
// MathPlanned folds it, without its nesting count and fault handler, which
// such a plan cannot need. False: run the plan with MathPlanned (which then
// evaluates it from the start, reporting what is to be reported).
bool QuickFold(script::Engine& e, const MathPlan& plan, double& out);
KL_ALWAYS_INLINE inline bool QuickMath(script::Engine& e, const MathPlan& plan, double& out) {
    if (!plan.quick || e.runDepth >= kMaxExpressionNesting) return false;  // MathPlanned reports it
    switch (plan.shape) {
        case MathPlan::Shape::Number: out = plan.number; return true;
        case MathPlan::Shape::One: return QuickOperand(e, *plan.operands[0], out);
        case MathPlan::Shape::Two: {
            if (!e.Running()) return false;
            double x, y;
            if (!QuickOperand(e, *plan.operands[0], x) || !QuickOperand(e, *plan.operands[1], y)) return false;
            out = Arithmetic(plan.op, x, y);
            return true;
        }
        default: return e.Running() && QuickFold(e, plan, out);
    }
}

// Where QuickOperand finds the value of an operand that needs no look-up:
// a constant (kept in constant) or a numeric variable's value (its slot,
// which stays where it is), with its exists mark: while the mark holds,
// reading there is QuickOperand. Which of the two an operand is, its text
// decides.
inline void TakeOperand(const OperandInfo& o, double& constant, const double*& at, const bool*& exists) {
    exists = &kAlwaysExists;
    if (o.val != 0) constant = o.val, at = &constant;  // QuickOperand's order
    else if (o.isZeroText) constant = 0, at = &constant;
    else at = &o.num->value, exists = &o.num->exists;
}

// The same for a whole quick plan that is a number or one operand; false
// for any other plan.
inline bool TakeNumberOrOperand(const MathPlan& m, double& constant, const double*& at, const bool*& exists) {
    if (!m.quick) return false;
    if (m.shape == MathPlan::Shape::Number) {
        constant = m.number;
        at = &constant;
        exists = &kAlwaysExists;
        return true;
    }
    if (m.shape != MathPlan::Shape::One) return false;
    TakeOperand(*m.operands[0], constant, at, exists);
    return true;
}

// The two sides of a numeric comparison, each a quick plan of a number or
// one operand, kept as where their values lie: while the variables they
// name exist, reading them is what QuickMath would do on each side.
struct HeldPair {
    bool tried = false;  // Take has looked at the sides
    bool held = false;   // both sides are such values
    const double* a = nullptr;
    const double* b = nullptr;
    const bool* aExists = &kAlwaysExists;
    const bool* bExists = &kAlwaysExists;
    double ka = 0, kb = 0;
    HeldPair() = default;
    // Taken only in its place (a and b may point into it).
    HeldPair(const HeldPair&) : HeldPair() {}
    HeldPair& operator=(const HeldPair&) = delete;
    KL_ALWAYS_INLINE bool Read(script::Engine& e, double& x, double& y) const {
        if (!held || !(*aExists & *bExists) || e.runDepth >= kMaxExpressionNesting || !e.Running()) return false;
        x = *a;
        y = *b;
        return true;
    }
    // Takes both sides, once (their forms decide it).
    void Take(const MathPlan& left, const MathPlan& right) {
        if (tried) return;
        tried = true;
        held = TakeNumberOrOperand(left, ka, a, aExists) && TakeNumberOrOperand(right, kb, b, bExists);
    }
};

// A numeric expression with its form.
struct PlannedMath {
    std::string text;
    std::shared_ptr<MathPlan> plan;
    void Make(script::Engine& e, std::string t) {
        text = std::move(t);
        plan = MathPlanOf(e, text);
    }
    KL_ALWAYS_INLINE double Eval(script::Engine& e) const {
        double v;
        return QuickMath(e, *plan, v) ? v : MathPlanned(e, *plan, text);
    }
};
struct PlannedString {
    std::shared_ptr<StringPlan> plan;
    void Make(script::Engine& e, const std::string& t) { plan = StringPlanOf(e, t); }
    std::string Eval(script::Engine& e) const { return ProcessPlanned(e, *plan); }
};

// The plan a branch keeps for the current line of run, made by make() on the
// line's first run.
template <typename T, typename Make>
KL_NOINLINE const T& MakeLinePlan(script::Engine& e, ScriptRun& run, Make&& make) {
    auto p = std::make_unique<T>(make());
    e.Caches().scripts.Charge(p->Bytes());
    std::unique_ptr<LinePlan>& slot = run.plan->plans[run.i - 1];
    slot = std::move(p);
    return static_cast<const T&>(*slot);
}
template <typename T, typename Make>
inline const T& LinePlanOf(script::Engine& e, ScriptRun& run, Make&& make) {
    auto& slot = run.plan->plans[run.i - 1];
    if (slot) [[likely]]
        return static_cast<const T&>(*slot);
    return MakeLinePlan<T>(e, run, make);
}

// The text of line n (1-based) of run; the empty text past the end.
inline const std::string& LineAt(const ScriptRun& run, size_t n) {
    static const std::string kEmpty;
    return n >= 1 && n <= run.lines.size() ? run.lines[n - 1] : kEmpty;
}

// The text before the first occurrence of ch (all of s when there is none).
inline std::string_view FieldBefore(std::string_view s, char ch) { return s.substr(0, s.find(ch)); }

}  // namespace kl
