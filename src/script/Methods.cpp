// User methods and functions: their three ways of being called, and RETURN.
// Parameters are ordinary game-wide variables, assigned before the body runs.
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl {

namespace {

// The argument count check; false when it failed (and has been reported).
bool CheckCount(GameWindow& w, const KLMethod& m, const ArgumentSet& a, const std::string& args, bool function) {
    if (CountFields(m.Parameters, ",") == int64_t(a.Count()) || (m.Parameters.empty() && args.empty())) return true;
    if (function)
        ScriptError(w, w.ScriptLocation, w.ScriptLine,
                    "Invalid number of arguments passed to function \"" + m.Name + "\".");
    else
        ScriptError(w, "", "", "Invalid number of arguments");
    return false;
}

// Assigns the arguments to the parameters, one at a time from the first.
void AssignParameters(GameWindow& w, const KLMethod& m, const ArgumentSet& a) {
    for (size_t k = 1; k <= a.Count(); ++k) {
        std::string p = NthField(m.Parameters, ",", int64_t(k));
        if (p.find('$') != std::string::npos) {
            std::string v = w.ProcessString(a.Arguments[k]);
            w.SetStringVariable(p, v);
        } else {
            double v = w.Math(a.Arguments[k]);
            w.SetVariable(p, v);
        }
    }
}

// Runs the body; the empty result when the game has ended meanwhile.
Variant RunBody(GameWindow& w, const KLMethod& m, const char* kind) {
    Variant r = w.ExecuteScript(m.Script, m.Name + kind);
    if (!w.game.Running) return {};
    w.DeathLoc.clear();  // the stop marker of a RETURN in the body is spent
    return r;
}

}  // namespace

void KLMethod::Run(GameWindow& w, const std::string& args) {
    try {
        ArgumentSet a = GameMethods::BreakUpByUnit(args);
        if (!CheckCount(w, *this, a, args, false)) return;
        AssignParameters(w, *this, a);
        RunBody(w, *this, " Method");
    } catch (...) {
        ReportFault(w, w.ScriptLocation, args, " (KLMethod.Run)");
    }
}

int KLMethod::RunInteger(GameWindow& w, const std::string& args) {
    try {
        ArgumentSet a = GameMethods::BreakUpByComma(args);
        if (!CheckCount(w, *this, a, args, true)) return 0;
        AssignParameters(w, *this, a);
        Variant r = RunBody(w, *this, " Function");
        if (auto* d = std::get_if<double>(&r)) return TruncToInt(*d);
        if (auto* s = std::get_if<std::string>(&r)) return TruncToInt(Val(*s));
        return 0;
    } catch (...) {
        ReportFault(w, w.ScriptLocation, args, " (KLMethod.RunInteger)");
        return 0;
    }
}

std::string KLMethod::RunString(GameWindow& w, const std::string& args) {
    try {
        ArgumentSet a = GameMethods::BreakUpByComma(Mid(args, 1, Len(args) - 1));
        if (!CheckCount(w, *this, a, args, false)) return {};
        AssignParameters(w, *this, a);
        Variant r = RunBody(w, *this, " Function");
        if (auto* d = std::get_if<double>(&r)) return Str(*d);
        if (auto* s = std::get_if<std::string>(&r)) return *s;
        return {};
    } catch (...) {
        ReportFault(w, w.ScriptLocation, args, " (KLMethod.RunString)");
        return {};
    }
}

Flow Cmd_RETURN(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string expression = Trim(Mid(line, 8));
    // The value is computed before the stop marker is set: a function whose
    // RETURN calls itself must not find its own nested run already stopped.
    Variant value;
    if (IsStringExpression(expression)) value = w.ProcessString(expression);
    else if (!expression.empty()) value = w.Math(expression);
    if (!w.game.Running) return Flow::End;
    w.DeathLoc = run.location;
    run.result = std::move(value);
    return Flow::End;
}

}  // namespace kl
