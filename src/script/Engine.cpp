// The execution frame: a script runs line by line; each line's keyword picks
// its branch from the keyword table; a line that matches no keyword calls a
// user method or is a syntax error.
#include <exception>

#include "commands/DialogTools.h"
#include "script/EngineInternal.h"
#include "script/Method.h"
#include "script/Nesting.h"
#include "script/Text.h"

namespace kl {

namespace {

ScriptPlan MakeScriptPlan(std::string_view text) {
    ScriptPlan plan;
    size_t from = 0;
    while (true) {
        size_t at = text.find('\r', from);
        plan.lines.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    const auto& table = KeywordTable();
    plan.keyword.reserve(plan.lines.size());
    for (const std::string& line : plan.lines) {
        std::string_view keyword = FieldBefore(line, ' ');
        int16_t k = keyword.empty() ? ScriptPlan::kEmptyKeyword : ScriptPlan::kNoKeyword;
        for (size_t t = 0; !keyword.empty() && t < table.size(); ++t) {
            if (EqualsNoCase(keyword, table[t].name)) {
                k = int16_t(t);
                break;
            }
        }
        plan.keyword.push_back(k);
    }
    plan.plans.resize(plan.lines.size());
    return plan;
}

// The no-keyword path from the method lookup on: calls the first method
// (ReturnType 0) of the line's name. False when there is none (the syntax
// error has then been reported).
bool CallMethod(GameWindow& w, const std::string& line, const std::string& location) {
    std::string_view name = FieldBefore(FieldBefore(line, '('), ' ');
    const auto& methods = w.game.Methods;
    for (size_t j = 1; j < methods.size(); ++j) {
        const auto& m = methods[j];
        if (m && m->ReturnType == 0 && EqualsNoCase(m->Name, name)) {
            m->Run(w, Mid(line, Len(name) + 2));
            return true;
        }
    }
    ScriptError(w, location, line, "Syntax error, or unknown command.");
    return false;
}

}  // namespace

size_t ScriptPlan::Bytes() const {
    size_t n = lines.size() * (sizeof(std::string) + 2 + sizeof(void*));
    for (const auto& l : lines) n += l.capacity() > 15 ? l.capacity() : 0;
    return n;
}

ScriptCaches& GameWindow::Caches() {
    if (!caches) caches = std::make_shared<ScriptCaches>();
    return *caches;
}

void ReportFault(GameWindow& w, const std::string& location, const std::string& statement, const char* suffix) {
    std::string kind = DialogTools::ErrorToString(std::current_exception());
    if (w.game.Running) ScriptError(w, location, statement, kind + suffix);
}

std::shared_ptr<ScriptPlan> ScriptPlanOf(GameWindow& w, const std::string& script) {
    if (script.empty()) return nullptr;
    return w.Caches().scripts.Get(script, MakeScriptPlan);
}

Variant GameWindow::ExecuteScript(const std::string& script, const std::string& location) {
    if (script.empty()) return {};
    return RunPlanned(*this, ScriptPlanOf(*this, script), location);
}

Variant RunPlanned(GameWindow& w, const std::shared_ptr<ScriptPlan>& plan, const std::string& location) {
    if (!plan) return {};  // the empty script
    return w.RunLines(plan, location);
}

Variant GameWindow::RunLines(std::shared_ptr<ScriptPlan> plan, const std::string& location) {
    NestingGuard nesting(*this, kMaxNesting);
    ScriptLocation = location;
    ScriptRun run{plan->lines, 1, location, {}, plan.get()};
    const size_t count = plan->lines.size();
    const auto& table = KeywordTable();
    const std::string* line = &plan->lines[0];
    try {
        while (run.i <= count) {
            if (!game.Running) return {};
            // The stop marker of a RETURN (string equality, as every name).
            if (DeathLoc.empty() ? location.empty() : EqualsNoCase(location, DeathLoc)) {
                DeathLoc.clear();
                return {};
            }
            line = &plan->lines[run.i - 1];
            ScriptLine = *line;
            int k = plan->keyword[run.i - 1];
            if (k >= 0) {
                Flow f = table[size_t(k)].fn(*this, run, *line);
                if (f == Flow::End) return std::move(run.result);
                // ON and SELECT without TIMER / CASE, and the commands not
                // built yet, go on at the method lookup.
                if (f == Flow::NoMatch && !CallMethod(*this, *line, location)) return {};
            } else if (k == ScriptPlan::kNoKeyword) {
                if (!CallMethod(*this, *line, location)) return {};
            }
            platform.backgroundTask();
            ++run.i;
        }
    } catch (...) {
        // Decided: a fault caught here is reported, never passed over in silence.
        ReportFault(*this, location, *line, " (ExecuteScript)");
        return {};
    }
    return std::move(run.result);
}

}  // namespace kl
