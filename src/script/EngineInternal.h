// What the files of the engine share among themselves.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "app/GameMethods.h"
#include "presentation/GameWindow.h"
#include "script/Commands.h"
#include "script/ScriptCache.h"

namespace kl {

// Reports an error through ShowError.
inline void ScriptError(GameWindow& w, const std::string& location, const std::string& statement,
                        const std::string& message) {
    GameMethods::ShowError(w.game, location, statement, message);
}
// Reports the fault being handled (call inside a catch block): its kind and
// the routine's name in parentheses, e.g. "OutOfBoundsException (Math)". A
// fault after the game has ended is not reported a second time.
void ReportFault(GameWindow& w, const std::string& location, const std::string& statement, const char* suffix);

// The cached forms.
std::shared_ptr<OperandInfo> OperandOf(GameWindow& w, std::string_view op);
// GetVariable on a recognised operand, with GetVariable's fault handler.
double EvalOperand(GameWindow& w, const OperandInfo& info);

// Parsed forms looked up once and kept by a branch's line plan, so that a
// line that runs again evaluates without looking its texts up. The empty
// script has no plan (a run of it does nothing at all).
std::shared_ptr<ScriptPlan> ScriptPlanOf(GameWindow& w, const std::string& script);
std::shared_ptr<MathPlan> MathPlanOf(GameWindow& w, const std::string& expression);
std::shared_ptr<StringPlan> StringPlanOf(GameWindow& w, const std::string& expression);
// ExecuteScript, Math and ProcessString on those forms.
Variant RunPlanned(GameWindow& w, const std::shared_ptr<ScriptPlan>& plan, const std::string& location);
double MathPlanned(GameWindow& w, const MathPlan& plan, const std::string& expression);
std::string ProcessPlanned(GameWindow& w, const StringPlan& plan);

// A numeric expression with its form.
struct PlannedMath {
    std::string text;
    std::shared_ptr<MathPlan> plan;
    void Make(GameWindow& w, std::string t) {
        text = std::move(t);
        plan = MathPlanOf(w, text);
    }
    double Eval(GameWindow& w) const { return MathPlanned(w, *plan, text); }
};
struct PlannedString {
    std::shared_ptr<StringPlan> plan;
    void Make(GameWindow& w, const std::string& t) { plan = StringPlanOf(w, t); }
    std::string Eval(GameWindow& w) const { return ProcessPlanned(w, *plan); }
};

// The plan a branch keeps for the current line of run, made by make() on the
// line's first run.
template <typename T, typename Make>
const T& LinePlanOf(GameWindow& w, ScriptRun& run, Make&& make) {
    auto& slot = run.plan->plans[run.i - 1];
    if (!slot) {
        auto p = std::make_unique<T>(make());
        w.Caches().scripts.Charge(p->Bytes());
        slot = std::move(p);
    }
    return static_cast<const T&>(*slot);
}

// The text of line n (1-based) of run; the empty text past the end.
inline const std::string& LineAt(const ScriptRun& run, size_t n) {
    static const std::string kEmpty;
    return n >= 1 && n <= run.lines.size() ? run.lines[n - 1] : kEmpty;
}

// The text before the first occurrence of ch (all of s when there is none).
inline std::string_view FieldBefore(std::string_view s, char ch) { return s.substr(0, s.find(ch)); }

}  // namespace kl
