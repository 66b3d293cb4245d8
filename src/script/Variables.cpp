// Writing variables: SetVariable (with the names that act on the window, the
// current card and sprites), SetStringVariable (WINDOWTITLE$ retitles the
// window), and the commands LETS, LETN, DIM, APPENDARRAY and RESET.
#include "base/Compiler.h"
#include "script/Arithmetic.h"
#include "platform/Window.h"
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Faults.h"
#include "script/Limits.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/Tracer.h"
#include "script/VariableStores.h"

namespace kl {

namespace {


// A parenthesised name of a LETN line, cut up once: a window side, a game
// value, or an array element.
struct ElementTarget {
    std::string base;        // lower case, before the first "("
    std::string baseFolded;  // the array key of base
    std::string written;     // before the first "(", as written (for the trace)
    std::string inner;       // after the first "(", without the last character
    bool windowLeft = false, windowTop = false;
    ArraySlot* array = nullptr;              // the slot of base among the arrays
    mutable std::shared_ptr<MathPlan> index;  // the form of inner, made when first needed
    mutable bool notGameValue = false;        // the host has declined base
};

ElementTarget MakeElementTarget(script::Engine& e, const std::string& name) {
    ElementTarget t;
    size_t p = name.find('(');
    t.written = name.substr(0, p);
    t.base = Lowercase(t.written);
    t.baseFolded = Fold(t.base);
    t.inner = p == std::string::npos ? std::string() : name.substr(p + 1, name.size() - p - 2);
    t.windowLeft = t.base == "windowleft";
    t.windowTop = t.base == "windowtop";
    t.array = &SlotOf(e, e.vars->numarrays, t.baseFolded);
    return t;
}

KL_ALWAYS_INLINE inline void Assign(script::Engine& e, const NumTarget& t, double value) {
    if (t.plain) {
        e.vars->numvars.Set(t.SlotIn(e), t.name, value);
        if (e.tracer) e.tracer->Number(t.name, value);
    } else {
        e.SetVariable(t.name, value);
    }
}

// The array of that name; a missing one (forgotten while an index was being
// evaluated) is a fault.
std::shared_ptr<KLNumArray> ArrayNamed(script::Engine& e, const std::string& name) {
    auto* found = e.vars->numarrays.Find(name);
    if (!found || !*found) throw KeyNotFoundError("no array " + name);
    return *found;
}

void SetElement(script::Engine& e, const ElementTarget& t, double value) {
    if (t.windowLeft) {
        Rect g = e.window().geometry();
        if (g.left != value) e.window().setPosition(TruncToInt(value), g.top);
    } else if (t.windowTop) {
        Rect g = e.window().geometry();
        if (g.top != value) e.window().setPosition(g.left, TruncToInt(value));
    } else if (!t.notGameValue && e.host().SetGameValue(t.base, t.inner, value)) {
    } else {
        t.notGameValue = true;  // the host claims a name by its base alone
        if (!t.array->exists) {
            ScriptError(e, e.ScriptLocation, e.ScriptLine, "Tried to access uninitialized array.");
            return;
        }
        if (!t.index) {
            try {
                t.index = MathPlanOf(e, t.inner);
            } catch (...) {
                ReportFault(e, e.ScriptLocation, t.inner, " (Math)");  // as Math reports it
                return;
            }
        }
        // Made once and kept by the line's plan, which the run holds.
        const MathPlan& index = *t.index;
        double at;
        if (!QuickMath(e, index, at)) at = MathPlanned(e, index, t.inner);
        int k = TruncToInt(at);
        if (!e.Running()) return;
        // The array as it is after the index (a function in it may replace it).
        if (!t.array->exists) throw KeyNotFoundError("no array " + t.base);
        std::shared_ptr<KLNumArray> arr = t.array->value;
        if (k < 1 || size_t(k) > arr->thearray.size()) {
            ScriptError(e, e.ScriptLocation, e.ScriptLine, "Array out of bounds.");
            return;
        }
        arr->thearray[size_t(k - 1)] = value;
        if (e.tracer) e.tracer->Number(t.written + "(" + std::to_string(k) + ")", value);
    }
}

void SetSpecialOrElement(script::Engine& e, const std::string& name, double value) {
    SetElement(e, MakeElementTarget(e, name), value);
}

struct LetPlan : LinePlan {
    mutable InlineLet quick;
    bool inlinable = false;             // LETN whose expression InlineLet can hold
    // How Cmd_LETN runs the line when its values taken do not hold: the full
    // way (LetNumber), LetPlainFull, or on the elements taken (LetElements).
    enum class Route : unsigned char { Full, PlainFull, Elements };
    mutable Route route = Route::Full;
    bool plainFull = false;             // LETN of a plain name whose expression QuickMath never takes
    NumTarget num;                      // LETN
    ElementTarget element;              // LETN of a parenthesised name
    std::string strName, strFolded;     // LETS
    StrSlot* str = nullptr;
    bool windowTitle = false;
    bool selfAppend = false;            // LETS S$ = S$ + "literal"
    PlannedMath numExpr;
    PlannedString strExpr;
    size_t Bytes() const { return 300 + num.name.size() * 2 + strName.size() * 2 + 4 * numExpr.text.size(); }
};

LetPlan MakeLetPlan(script::Engine& e, const std::string& rest, bool numeric) {
    LetPlan p;
    std::string_view r = rest;
    size_t sep = r.find('\x1e');
    std::string_view name = r.substr(0, sep);
    std::string expression;
    if (sep != std::string_view::npos) {
        std::string_view e = r.substr(sep + 1);
        expression = std::string(e.substr(0, e.find('\x1e')));  // field 2
    }
    if (numeric) p.numExpr.Make(e, expression);
    else p.strExpr.Make(e, expression);
    if (numeric) {
        p.num = MakeNumTarget(name);
        if (!p.num.plain) p.element = MakeElementTarget(e, p.num.name);
        const MathPlan& m = *p.numExpr.plan;
        p.plainFull = p.num.plain && !m.quick;
        if (p.plainFull) p.route = LetPlan::Route::PlainFull;
        p.inlinable = m.quick &&
                      (m.shape == MathPlan::Shape::Number || m.shape == MathPlan::Shape::One ||
                       m.shape == MathPlan::Shape::Two);
    } else {
        p.strName = Trim(name);
        p.windowTitle = EqualsNoCase(p.strName, "WINDOWTITLE$");
        p.strFolded = Fold(p.strName);
        p.str = &SlotOf(e, e.vars->strvars, p.strFolded);
        p.selfAppend = !p.windowTitle && IsSelfAppend(*p.strExpr.plan, p.strFolded);
    }
    return p;
}

// An operand that QuickOperand reads as an array element (QuickElement)
// when its array exists: a text with an argument list that is a number or
// one operand without parentheses (its form made here when GetVariable has
// not needed it yet). Its text decides; whether the array and the index
// exist is tested when the line runs. A name without parentheses is held
// as a variable (an array of its name, rare, is left to the full way).
bool TakeElementOperand(script::Engine& e, const OperandInfo& o, double& constantIndex, HeldElement& out) {
    if (o.val != 0 || o.isZeroText || o.system >= 0 || !o.hasParen || o.inner.empty()) return false;
    if (!o.innerPlan) {
        try {
            o.innerPlan = MathPlanOf(e, o.inner);
        } catch (...) {
            return false;  // the full way reports it
        }
    }
    if (!o.innerPlan->flat) return false;
    out.array = o.array;
    out.shadow = &o.num->exists;
    return TakeNumberOrOperand(*o.innerPlan, constantIndex, out.index, out.indexExists);
}

// The element that SetElement stores into, for a target that is no window
// side and that the host has declined as a game value.
bool TakeElementTarget(const ElementTarget& t, double& constantIndex, HeldElement& out) {
    if (t.windowLeft || t.windowTop || !t.notGameValue || !t.index) return false;
    out.array = t.array;
    return TakeNumberOrOperand(*t.index, constantIndex, out.index, out.indexExists);
}

// Takes where the values of a LETN line lie, once, after its first run the
// full way (which has made the forms of its target and indexes); leaves the
// line to the full way when an operand or the target is not such a value.
KL_NOINLINE void TakeInline(script::Engine& e, const LetPlan& p) {
    InlineLet& q = p.quick;
    q.tried = true;
    q.kind = InlineLet::Kind::None;
    q.elementTarget = q.elementA = q.elementB = HeldElement{};
    if (p.num.plain) {
        NumSlot& t = p.num.SlotIn(e);
        q.target = &t.value;
        q.targetExists = &t.exists;
    } else if (!TakeElementTarget(p.element, q.kIndex[0], q.elementTarget)) {
        return;
    }
    const MathPlan& m = *p.numExpr.plan;
    const double* at[2] = {&q.ka, &q.kb};
    const bool* exists[2] = {&kAlwaysExists, &kAlwaysExists};
    double* constant[2] = {&q.ka, &q.kb};
    HeldElement* element[2] = {&q.elementA, &q.elementB};
    if (m.shape == MathPlan::Shape::Number) {
        q.ka = m.number;
    } else {
        for (size_t k = 0; k < m.operands.size() && k < 2; ++k) {
            const OperandInfo& o = *m.operands[k];
            if (!TakeElementOperand(e, o, q.kIndex[k + 1], *element[k])) {
                *element[k] = HeldElement{};
                TakeOperand(o, *constant[k], at[k], exists[k]);
            }
        }
    }
    q.name = p.num.plain ? &p.num.name : &p.element.written;
    q.a = at[0];
    q.b = at[1];
    q.aExists = exists[0];
    q.bExists = exists[1];
    q.op = m.shape == MathPlan::Shape::Two ? m.op : 0;
    const bool elements = q.elementTarget.array || q.elementA.array || q.elementB.array;
    // A line with elements is run by Cmd_LETN alone, never by the run loop.
    q.kind = elements ? InlineLet::Kind::Elements : InlineLet::Kind::Plain;
    p.route = elements ? LetPlan::Route::Elements : LetPlan::Route::Full;
}

}  // namespace

NumTarget MakeNumTarget(std::string_view raw) {
    NumTarget t;
    t.name = Trim(raw);
    t.plain = t.name.empty() || t.name.back() != ')';
    if (t.plain) t.folded = Fold(t.name);
    return t;
}

void SetNumTarget(script::Engine& e, const NumTarget& t, double value) {
    try {
        if (t.plain) Assign(e, t, value);
        else SetSpecialOrElement(e, t.name, value);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, e.ScriptLine, " (SetVariable)");
    }
}

void script::Engine::SetVariable(const std::string& name, double value) {
    try {
        SetNumTarget(*this, MakeNumTarget(name), value);
    } catch (...) {
        ReportFault(*this, ScriptLocation, ScriptLine, " (SetVariable)");
    }
}

void script::Engine::SetStringVariable(const std::string& name, const std::string& value) {
    std::string n = Trim(name);
    if (EqualsNoCase(n, "WINDOWTITLE$")) {
        window().setTitle(value);
        return;
    }
    vars->strvars.Set(n, value);
    if (tracer) tracer->Text(n, value);
}

Flow Cmd_LETS(script::Engine& e, ScriptRun& run, const std::string& line) {
    const LetPlan& p = LinePlanOf<LetPlan>(e, run, [&] { return MakeLetPlan(e, run.Args(), false); });
    if (p.selfAppend) {
        std::string* text = VarStore<std::string>::Value(*p.str);
        if (text && AppendPlanned(e, *p.strExpr.plan, *text)) {
            if (e.tracer) e.tracer->Text(p.strName, *text);
            return Flow::Next;
        }
    }
    std::string value = p.strExpr.Eval(e);
    if (!e.Running()) return Flow::End;
    if (p.windowTitle) e.window().setTitle(value);
    else {
        if (e.tracer) e.tracer->Text(p.strName, value);
        e.vars->strvars.Set(*p.str, p.strName, std::move(value));
    }
    return Flow::Next;
}

namespace {

// LETN the full way, and the values of the line taken afterwards where they can be.
// plan: the line's plan, or null before its first run.
KL_NOINLINE Flow LetNumber(script::Engine& e, ScriptRun& run, const LetPlan* plan) {
    const LetPlan& p = plan ? *plan : MakeLinePlan<LetPlan>(e, run, [&] {
        return MakeLetPlan(e, run.Args(), true);
    });
    double value = p.numExpr.Eval(e);
    if (!e.Running()) return Flow::End;
    if (p.num.plain) {
        Assign(e, p.num, value);
        if (p.inlinable && !p.quick.tried) {
            TakeInline(e, p);
            // The run loop does the arithmetic itself while the variables exist.
            if (p.quick.kind == InlineLet::Kind::Plain) run.plan->inlineLets[run.i - 1] = &p.quick;
        }
    } else {
        try {
            SetElement(e, p.element, value);
        } catch (...) {
            ReportFault(e, e.ScriptLocation, e.ScriptLine, " (SetVariable)");
        }
        if (e.Running() && p.inlinable && !p.quick.tried)
            TakeInline(e, p);  // Cmd_LETN runs the elements taken while they exist
    }
    return Flow::Next;
}

// LetNumber of a plan with plainFull, in a smaller frame.
KL_NOINLINE Flow LetPlainFull(script::Engine& e, ScriptRun&, const LetPlan* plan) {
    const LetPlan& p = *plan;
    double value = MathPlanned(e, *p.numExpr.plan, p.numExpr.text);  // what Eval comes to
    if (!e.Running()) return Flow::End;
    Assign(e, p.num, value);
    return Flow::Next;
}

// What QuickMath and Assign, or the element store of SetElement, do on the
// values of a line with elements. False: nothing was done, the line is to run
// the full way (a variable or array that does not exist, an element out of
// bounds, too deep a nesting).
KL_ALWAYS_INLINE inline bool RunElements(const InlineLet& q, int depth) {
    if (!q.Ready()) return false;
    const double* x = q.a;
    const double* y = q.b;
    if (q.elementA.array || q.elementB.array) {
        if (depth + 1 >= kMaxExpressionNesting) return false;  // QuickElement's test: Rules counts the index
        if (q.elementA.array && !(x = q.elementA.At())) return false;
        if (q.elementB.array && !(y = q.elementB.At())) return false;
    }
    double* t = q.target;
    if (q.elementTarget.array && !(t = q.elementTarget.At())) return false;
    const double u = *x, v = *y;
    *t = Arithmetic(q.op, u, v);
    return true;
}

// A line with elements on the values it has taken, or else the full way.
KL_NOINLINE Flow LetElements(script::Engine& e, ScriptRun& run, const LetPlan* plan) {
    const InlineLet& q = plan->quick;
    if (q.kind == InlineLet::Kind::Elements && e.runDepth < kMaxExpressionNesting && e.Running() &&
        RunElements(q, e.runDepth)) {
        if (e.tracer) [[unlikely]] TraceInline(e, q);
        return Flow::Next;
    }
    return LetNumber(e, run, plan);
}

}  // namespace

void TraceInline(script::Engine& e, const InlineLet& q) {
    if (q.elementTarget.array)
        e.tracer->Number(*q.name + "(" + std::to_string(int(*q.elementTarget.index)) + ")", *q.elementTarget.At());
    else
        e.tracer->Number(*q.name, *q.target);
}

Flow Cmd_LETN(script::Engine& e, ScriptRun& run, const std::string&) {
    // What QuickMath, the running test and Assign would do, on the values
    // taken; everything else another way. Kept small, so that it needs no
    // stack frame: the other ways are tail calls.
    const auto* plan = static_cast<const LetPlan*>(run.plan->plans[run.i - 1].get());
    if (plan) [[likely]] {
        const InlineLet& q = plan->quick;
        if (q.kind == InlineLet::Kind::Plain && q.Ready() && e.runDepth < kMaxExpressionNesting && e.Running())
            [[likely]] {
            q.Run();
            if (e.tracer) [[unlikely]] TraceInline(e, q);
            return Flow::Next;
        }
        if (plan->route != LetPlan::Route::Full) [[unlikely]] {
            if (plan->route == LetPlan::Route::PlainFull) return LetPlainFull(e, run, plan);
            return LetElements(e, run, plan);
        }
    }
    return LetNumber(e, run, plan);
}

Flow Cmd_DIM(script::Engine& e, ScriptRun& run, const std::string& line) {
    std::string rest = Trim(run.Args());
    std::string name = RTrim(NthField(rest, "(", 1));
    if (!name.empty() && name.back() == '$') {
        ScriptError(e, run.location, line, "String arrays not supported.");
        return Flow::End;
    }
    std::string size = NthField(rest, "(", 2);
    size = Mid(size, 1, Len(size) - 1);  // without the closing parenthesis
    int count = TruncToInt(e.Math(size));
    if (!e.Running()) return Flow::End;
    if (count > 1000000) {
        ScriptError(e, run.location, line, "Too many elements (maximum 1,000,000).");
        return Flow::End;
    }
    if (count < 0) {
        ScriptError(e, run.location, line, "Too few elements (minimum zero).");
        return Flow::End;
    }
    e.CheckGrowth(size_t(count) * sizeof(double));
    e.vars->numarrays.Set(name, std::make_shared<KLNumArray>(count));
    if (e.tracer) e.tracer->Array(name, size_t(count));
    return Flow::Next;
}

Flow Cmd_APPENDARRAY(script::Engine& e, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    std::string name = Trim(units.Arg(1));
    if (!e.vars->numarrays.Find(name)) {
        ScriptError(e, e.ScriptLocation, e.ScriptLine, "Tried to access uninitialized array.");
        return Flow::End;
    }
    if (units.Count() != 2) {
        ScriptError(e, e.ScriptLocation, e.ScriptLine, "Invalid number of arguments for this command.");
        return Flow::End;
    }
    double value = e.Math(units.Arg(2));
    if (!e.Running()) return Flow::End;
    auto& elements = ArrayNamed(e, name)->thearray;
    if (elements.size() >= kMaxArrayElements) throw std::bad_alloc();  // reported as OutOfMemoryException
    if (elements.size() == elements.capacity()) e.CheckGrowth(std::max<size_t>(elements.capacity(), 1) * 2 * sizeof(double));
    elements.push_back(value);
    if (e.tracer) e.tracer->Number(name + "(" + std::to_string(elements.size()) + ")", value);
    return Flow::Next;
}

Flow Cmd_RESET(script::Engine& e, ScriptRun&, const std::string&) {
    e.vars->Clear();
    if (e.tracer) e.tracer->Reset();
    return Flow::Next;
}

}  // namespace kl
