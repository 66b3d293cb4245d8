// User methods and functions: their three ways of being called, and RETURN.
// Parameters are ordinary game-wide variables, assigned before the body runs.
#include <type_traits>
#include <vector>

#include "base/Compiler.h"
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/Tracer.h"

namespace kl {

struct KLMethod::ParameterList {
    std::string text;  // the Parameters it was made from
    int64_t count = 0;  // CountFields(text, ",")
    struct Param {
        std::string text;  // NthField(text, ",", k), untrimmed
        bool isString = false;
        NumTarget num;     // a numeric parameter's name
    };
    std::vector<Param> fields;
};

namespace {

// ArgumentsFit on parameters already cut up.
bool Fits(const KLMethod& m, const KLMethod::ParameterList& params, const ArgumentSet& a, const std::string& args) {
    return params.count == int64_t(a.Count()) || (m.Parameters.empty() && args.empty());
}

// The argument count check; false when it failed (and has been reported).
bool CheckCount(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params, const ArgumentSet& a,
                const std::string& args, bool function) {
    if (Fits(m, params, a, args)) return true;
    if (function)
        ScriptError(e, e.ScriptLocation, e.ScriptLine,
                    "Invalid number of arguments passed to function \"" + m.Name + "\".");
    else
        ScriptError(e, "", "", "Invalid number of arguments");
    return false;
}

// Math of argument k of a call that keeps its arguments' forms.
double MathOfArgument(script::Engine& e, const CallArguments& cut, size_t k) {
    const std::string& text = cut.cut.Arguments[k];
    std::shared_ptr<MathPlan>& plan = cut.math[k];
    if (!plan) {
        try {
            plan = MathPlanOf(e, text);
        } catch (...) {
            ReportFault(e, e.ScriptLocation, text, " (Math)");  // as Math reports it
            return 0;
        }
    }
    // The plan stays while the call's arguments are kept (by the caller).
    const MathPlan& p = *plan;
    double v;
    return QuickMath(e, p, v) ? v : MathPlanned(e, p, text);
}

// Assigns the arguments to the parameters, one at a time from the first;
// their values also go to traced, when given (a trace is attached).
KL_ALWAYS_INLINE inline void AssignParameters(script::Engine& e, const KLMethod::ParameterList& params, const ArgumentSet& a,
                      const CallArguments* cut = nullptr, std::vector<Variant>* traced = nullptr) {
    static const KLMethod::ParameterList::Param kNone{"", false, MakeNumTarget("")};
    for (size_t k = 1; k <= a.Count(); ++k) {
        const auto& p = k <= params.fields.size() ? params.fields[k - 1] : kNone;
        if (p.isString) {
            std::string v = e.ProcessString(a.Arguments[k]);
            e.SetStringVariable(p.text, v);
            if (traced) [[unlikely]] traced->emplace_back(std::move(v));
        } else {
            double v = cut ? MathOfArgument(e, *cut, k) : e.Math(a.Arguments[k]);
            SetNumTargetInPlace(e, p.num, v);
            if (traced) [[unlikely]] traced->emplace_back(v);
        }
    }
}

// The trace's call and return records of one call: Call when the body is
// about to run, Return when the call ends, whichever way it ends. Made only
// while a trace is attached (NoTrace stands in for it otherwise).
class TracedCall {
public:
    // Made before the arguments are assigned: it collects their values.
    explicit TracedCall(script::Engine& e) : tracer_(e.tracer) {}
    TracedCall(const TracedCall&) = delete;
    TracedCall& operator=(const TracedCall&) = delete;
    std::vector<Variant>* Arguments() { return &arguments_; }
    // gives: what the call gives when its body gives nothing (or the game ends).
    void Begin(const KLMethod& m, const char* kind, Variant gives = {}) {
        location_ = m.Name + kind;
        value_ = std::move(gives);
        tracer_->Call(location_, arguments_);
        begun_ = true;
    }
    // What the call gives, for the return record.
    template <typename V>
    V Give(V v) {
        if constexpr (std::is_arithmetic_v<V>) value_ = double(v);
        else value_ = v;
        return v;
    }
    ~TracedCall() {
        if (begun_) tracer_->Return(location_, value_);
    }

private:
    script::Tracer* tracer_;
    std::vector<Variant> arguments_;
    std::string location_;
    Variant value_;
    bool begun_ = false;
};

struct NoTrace {
    explicit NoTrace(script::Engine&) {}
    static constexpr std::vector<Variant>* Arguments() { return nullptr; }
    template <typename... A>
    void Begin(const A&...) {}
    template <typename V>
    V Give(V v) {
        return v;
    }
};

}  // namespace

struct KLMethod::Body {
    std::string script;  // the Script it was parsed from
    uint64_t stamp = 0;  // the scripts cache's stamp then
    std::shared_ptr<ScriptPlan> plan;
    std::string name, kind, location;
    const char* kindText = nullptr;  // the kind as passed (a literal): equal pointers, equal kinds
    // The run of the engine in which the record was last found to match the
    // method (the method cannot change while that run goes on).
    uint64_t epoch = 0;
    // Runs of this record going on, and a record replaced while runs of it
    // went on (kept until the record that replaced it goes).
    int running = 0;
    std::shared_ptr<KLMethod::Body> replaced;
};

namespace {

// A new record. Runs of the old one may still be going on (recursion): it is
// kept by the new one then. Kept out of line: calls mostly find the record made.
KL_NOINLINE void MakeBody(script::Engine& e, const KLMethod& m, const char* kind) {
    auto b = std::make_shared<KLMethod::Body>();
    b->plan = ScriptPlanOf(e, m.Script);
    b->stamp = e.Caches().scripts.Stamp();
    b->script = m.Script;
    b->name = m.Name;
    b->kind = kind;
    b->kindText = kind;
    b->location = m.Name + kind;
    std::shared_ptr<KLMethod::Body>& old = m.BodyCache();
    e.ScriptLine.Keep();  // it may show a line of a record dropped here
    // Only records with runs going on are kept (at most one per nested run).
    while (old && old->running == 0) old = std::move(old->replaced);
    b->replaced = std::move(old);
    m.BodyCache() = std::move(b);
}

// Whether the record was made from the method as it is and may be run.
KL_NOINLINE bool BodyMatches(script::Engine& e, const KLMethod& m, const KLMethod::Body& body, const char* kind) {
    return body.stamp == e.Caches().scripts.Stamp() && body.script == m.Script && body.name == m.Name &&
           (body.kindText == kind || body.kind == kind);
}

// ExecuteScript(m.Script, m.Name + kind), without looking the script up or
// making the location again while both are as they were. Within a run the
// record is compared with the method once.
KL_ALWAYS_INLINE inline Variant RunBody(script::Engine& e, const KLMethod& m, const char* kind) {
    if (m.Script.empty()) return {};
    std::shared_ptr<KLMethod::Body>& cached = m.BodyCache();
    if (!cached || cached->epoch != e.runEpoch || e.keepingRuns == 0 || cached->kindText != kind ||
        cached->stamp != e.Caches().scripts.Stamp()) [[unlikely]] {
        if (!cached || !BodyMatches(e, m, *cached, kind)) MakeBody(e, m, kind);
        cached->epoch = e.runEpoch;
    }
    // The record stays while it runs: a nested call that replaces it keeps it.
    KLMethod::Body& body = *cached;
    struct Running {
        int& n;
        explicit Running(int& count) : n(count) { ++n; }
        ~Running() { --n; }
    } running(body.running);
    if (!body.plan) return {};
    Variant r = e.RunBodyLines(body.plan, body.location);
    if (!e.Running()) return {};
    // The stop marker of a RETURN in the body is spent. (A RETURN on the
    // body's own lines sets none: it ends the run at once, and the marker
    // would be cleared here.)
    e.DeathLoc.clear();
    return r;
}

}  // namespace

namespace {

// What a call does once its arguments have passed the count check: the
// parameters assigned, the body run, its result converted as the caller
// takes it. Trace is TracedCall while a trace is attached, else NoTrace.
template <typename Trace>
void CallMethod(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params, const ArgumentSet& a) {
    Trace traced(e);
    AssignParameters(e, params, a, nullptr, traced.Arguments());
    traced.Begin(m, " Method");
    RunBody(e, m, " Method");
}

template <typename Trace>
int CallInteger(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params, const ArgumentSet& a,
                const CallArguments& cut) {
    Trace traced(e);
    AssignParameters(e, params, a, cut.math.empty() ? nullptr : &cut, traced.Arguments());
    traced.Begin(m, " Function", Variant(0.0));
    Variant r = RunBody(e, m, " Function");
    if (auto* d = std::get_if<double>(&r)) return traced.Give(TruncToInt(*d));
    if (auto* s = std::get_if<std::string>(&r)) return traced.Give(TruncToInt(Val(*s)));
    return 0;
}

template <typename Trace>
std::string CallString(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params,
                       const ArgumentSet& a) {
    Trace traced(e);
    AssignParameters(e, params, a, nullptr, traced.Arguments());
    traced.Begin(m, " Function", Variant(std::string()));
    Variant r = RunBody(e, m, " Function");
    if (auto* d = std::get_if<double>(&r)) return traced.Give(Str(*d));
    if (auto* s = std::get_if<std::string>(&r)) return traced.Give(*s);
    return {};
}

// The traced calls, out of line.
KL_NOINLINE void TracedMethod(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params,
                              const ArgumentSet& a) {
    CallMethod<TracedCall>(e, m, params, a);
}
KL_NOINLINE int TracedInteger(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params,
                              const ArgumentSet& a, const CallArguments& cut) {
    return CallInteger<TracedCall>(e, m, params, a, cut);
}
KL_NOINLINE std::string TracedString(script::Engine& e, const KLMethod& m, const KLMethod::ParameterList& params,
                                     const ArgumentSet& a) {
    return CallString<TracedCall>(e, m, params, a);
}

}  // namespace

namespace {
// The parameter list made anew (kept out of line: calls mostly find it made).
KL_NOINLINE void MakeParams(const std::string& parameters, std::shared_ptr<KLMethod::ParameterList>& out) {
    auto list = std::make_shared<KLMethod::ParameterList>();
    list->text = parameters;
    list->count = CountFields(parameters, ",");
    for (int64_t k = 1; k <= list->count; ++k) {
        std::string p = NthField(parameters, ",", k);
        bool isString = p.find('$') != std::string::npos;
        NumTarget num = isString ? NumTarget{} : MakeNumTarget(p);
        list->fields.push_back({std::move(p), isString, std::move(num)});
    }
    out = std::move(list);
}
}  // namespace

const KLMethod::ParameterList& KLMethod::Params() const {
    if (!params_ || params_->text != Parameters) MakeParams(Parameters, params_);
    return *params_;
}

const KLMethod::ParameterList& KLMethod::Params(const script::Engine& e) const {
    if (params_ && paramsEpoch_ == e.runEpoch && e.keepingRuns > 0) [[likely]]
        return *params_;
    paramsEpoch_ = e.runEpoch;
    return Params();
}

bool KLMethod::ArgumentsFit(const ArgumentSet& a, const std::string& args) const {
    return Fits(*this, Params(), a, args);
}

void KLMethod::Run(script::Engine& e, const std::string& args) {
    try {
        ArgumentSet a = GameMethods::BreakUpByUnit(args);
        const ParameterList& params = Params(e);
        if (!CheckCount(e, *this, params, a, args, false)) return;
        if (e.tracer) [[unlikely]] return TracedMethod(e, *this, params, a);
        CallMethod<NoTrace>(e, *this, params, a);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, args, " (KLMethod.Run)");
    }
}

int KLMethod::RunInteger(script::Engine& e, const std::string& args) {
    try {
        return RunInteger(e, args, CallArguments{GameMethods::BreakUpByComma(args), {}});
    } catch (...) {
        ReportFault(e, e.ScriptLocation, args, " (KLMethod.RunInteger)");
        return 0;
    }
}

int KLMethod::RunInteger(script::Engine& e, const std::string& args, const CallArguments& cut) {
    try {
        const ArgumentSet& a = cut.cut;
        const ParameterList& params = Params(e);
        if (!CheckCount(e, *this, params, a, args, true)) return 0;
        if (e.tracer) [[unlikely]] return TracedInteger(e, *this, params, a, cut);
        return CallInteger<NoTrace>(e, *this, params, a, cut);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, args, " (KLMethod.RunInteger)");
        return 0;
    }
}

std::string KLMethod::RunString(script::Engine& e, const std::string& args) {
    try {
        ArgumentSet a = GameMethods::BreakUpByComma(Mid(args, 1, Len(args) - 1));
        const ParameterList& params = Params(e);
        if (!CheckCount(e, *this, params, a, args, false)) return {};
        if (e.tracer) [[unlikely]] return TracedString(e, *this, params, a);
        return CallString<NoTrace>(e, *this, params, a);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, args, " (KLMethod.RunString)");
        return {};
    }
}

namespace {

// A RETURN line's value, parsed once.
struct ReturnPlan : LinePlan {
    bool isString = false, empty = false;
    PlannedMath num;
    PlannedString str;
    size_t Bytes() const { return 300 + 4 * num.text.size(); }
};

}  // namespace

Flow Cmd_RETURN(script::Engine& e, ScriptRun& run, const std::string& line) {
    const ReturnPlan& p = LinePlanOf<ReturnPlan>(e, run, [&] {
        ReturnPlan q;
        std::string expression = Trim(run.Args());
        q.isString = IsStringExpression(expression);
        q.empty = expression.empty();
        if (q.isString) q.str.Make(e, expression);
        else if (!q.empty) q.num.Make(e, std::move(expression));
        return q;
    });
    // The value is computed before the stop marker is set: a function whose
    // RETURN calls itself must not find its own nested run already stopped.
    if (p.isString) {
        std::string value = p.str.Eval(e);
        if (!e.Running()) return Flow::End;
        if (!run.methodBody) e.DeathLoc = run.location;
        run.result = std::move(value);
    } else if (!p.empty) {
        double value = p.num.Eval(e);
        if (!e.Running()) return Flow::End;
        if (!run.methodBody) e.DeathLoc = run.location;
        run.result = value;
    } else {
        if (!e.Running()) return Flow::End;
        if (!run.methodBody) e.DeathLoc = run.location;
        run.result = Variant();
    }
    return Flow::End;
}

}  // namespace kl
