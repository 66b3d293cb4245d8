// The execution frame: a script runs line by line; each line's keyword picks
// its branch from the keyword table; a line that matches no keyword calls a
// user method or is a syntax error.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "base/Compiler.h"
#include "formats/text/Utf8.h"
#include "platform/Platform.h"
#include "script/BlockScan.h"
#include "script/EngineInternal.h"
#include "script/Faults.h"
#include "script/Limits.h"
#include "script/Method.h"
#include "script/Nesting.h"
#include "script/Text.h"
#include "script/Tracer.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

ScriptPlan MakeScriptPlan(const script::Engine& e, std::string_view text) {
    auto src = std::make_shared<ScriptSource>();
    auto& lines = src->lines;
    size_t from = 0;
    while (true) {
        size_t at = text.find('\r', from);
        lines.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    src->keyword.reserve(lines.size());
    src->marks.reserve(lines.size());
    src->argOffset.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string_view keyword = FieldBefore(line, ' ');
        int16_t k = keyword.empty() ? ScriptPlan::kEmptyKeyword : ScriptPlan::kNoKeyword;
        if (!keyword.empty())
            if (int t = e.KeywordIndex(keyword); t >= 0) k = int16_t(t);
        src->keyword.push_back(k);
        // The text after the keyword's characters and one more (its blank).
        const size_t skip = k >= 0 ? utf8::Length(e.Keywords()[size_t(k)]->name) + 1 : 0;
        src->argOffset.push_back(uint32_t(utf8::Offset(line, skip)));
        src->marks.push_back(LineMarks(line));
    }
    src->plans.resize(lines.size());
    src->inlineLets.resize(lines.size());
    const size_t count = lines.size();
    return ScriptPlan(std::move(src), 0, count);
}

// a == b, without a call for the texts of 8 to 16 bytes that locations
// mostly are ("NAME Function" of a recursion, compared at each call).
inline bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8 || n > 16) return a == b;
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + n - 8, 8);
    std::memcpy(&b1, b.data() + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// The no-keyword path from the method lookup on: calls the first method
// (ReturnType 0) of the line's name. False when there is none (the syntax
// error has then been reported).
bool CallMethod(script::Engine& e, const std::string& line, const std::string& location) {
    std::string_view name = FieldBefore(FieldBefore(line, '('), ' ');
    const auto& methods = e.Methods();
    for (size_t j = 1; j < methods.size(); ++j) {
        const auto& m = methods[j];
        if (m && m->ReturnType == 0 && EqualsNoCase(m->Name, name)) {
            m->Run(e, Mid(line, Len(name) + 2));
            return true;
        }
    }
    ScriptError(e, location, line, "Syntax error, or unknown command.");
    return false;
}

}  // namespace

size_t ScriptSource::Bytes() const {
    size_t n = lines.size() * (sizeof(std::string) + 2 + 4 + 2 + 2 * sizeof(void*));
    for (const auto& l : lines) n += l.capacity() > 15 ? l.capacity() : 0;
    return n;
}

namespace script {

Engine::Engine(Host& host, Platform& platform, Window& window, const bool& running,
               const std::vector<std::shared_ptr<KLMethod>>& methods)
    : Random(platform.randomSeed()),
      host_(host),
      platform_(platform),
      window_(window),
      running_(running),
      methods_(methods) {
    AddBuiltins(EngineKeywords(), EngineNumberFunctions());
}

Engine::~Engine() = default;

void Engine::MakeCaches() { caches_ = std::make_shared<ScriptCaches>(); }

void Engine::AddBuiltins(std::span<const KeywordRow> keywords, std::span<const NumberRow> numbers,
                         std::span<const TextRow> texts) {
    keywordRows_.insert(keywordRows_.end(), keywords.begin(), keywords.end());
    numberRows_.insert(numberRows_.end(), numbers.begin(), numbers.end());
    textRows_.insert(textRows_.end(), texts.begin(), texts.end());
    ordered_ = false;
    if (caches_) caches_->Clear();  // plans hold positions in the old order
}

namespace {
template <typename Row>
std::vector<const Row*> InOrder(const std::vector<std::string_view>& order, const std::vector<Row>& rows) {
    // Every window orders its tables as its subsystems add them: one pass
    // over the rows, not one per name of the order.
    std::unordered_map<std::string_view, const Row*> first;
    first.reserve(rows.size());
    for (const Row& r : rows) first.emplace(r.name, &r);
    std::vector<const Row*> out;
    out.reserve(order.size());
    for (std::string_view name : order) {
        auto at = first.find(name);
        if (at != first.end()) out.push_back(at->second);
    }
    return out;
}

template <typename Row>
const Row* FindIn(const std::vector<const Row*>& rows, std::string_view operand) {
    if (operand.empty()) return nullptr;
    // Cheap first test: an ASCII first character must be the name's letter.
    auto lower = [](unsigned char ch) { return (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch; };
    const unsigned char first = static_cast<unsigned char>(operand[0]);
    for (const Row* r : rows) {
        if (first < 0x80 && lower(first) != lower(static_cast<unsigned char>(r->name[0]))) continue;
        if (r->match == Match::Whole ? EqualsNoCase(operand, r->name) : StartsWithNoCase(operand, r->name)) {
            if (!r->unless.empty() && StartsWithNoCase(operand, r->unless)) continue;
            return r;
        }
    }
    return nullptr;
}
}  // namespace

void Engine::CheckGrowth(size_t bytes) const {
    // Small growths pass without counting, until together they reach the
    // threshold: a loop of many values just under it is counted too.
    if (bytes < kBudgetCheckFrom) {
        uncountedGrowth_ += bytes;
        if (uncountedGrowth_ < kBudgetCheckFrom) return;
        bytes = uncountedGrowth_;
    }
    uncountedGrowth_ = 0;
    CheckHeld(bytes);
}

void Engine::CheckHeld(size_t bytes) const {
    if (bytes > memoryBudget || HeldBytes() > memoryBudget - bytes) throw std::bad_alloc();
}

size_t Engine::HeldBytes() const {
    size_t n = host_.HeldBytes() + *formBytes + vars->names.Bytes();
    vars->strvars.ForEach([&](const std::string&, const std::string& v) { n += v.capacity(); });
    vars->numarrays.ForEach([&](const std::string&, const std::shared_ptr<KLNumArray>& a) {
        if (a) n += a->thearray.capacity() * sizeof(double);
    });
    return n;
}

int Engine::KeywordIndex(std::string_view keyword) const {
    if (!ordered_) Order();
    // No keyword is longer than this; a longer first word needs no folding.
    if (keyword.size() > keywordLongest_ * 4) return -1;
    auto at = keywordIndex_.find(Fold(keyword));
    return at == keywordIndex_.end() ? -1 : at->second;
}

void Engine::Order() const {
    if (ordered_) return;
    ordered_ = true;
    keywords_ = InOrder(KeywordOrder(), keywordRows_);
    keywordIndex_.clear();
    keywordLongest_ = 0;
    for (size_t t = 0; t < keywords_.size(); ++t) {
        keywordIndex_.emplace(Fold(keywords_[t]->name), int(t));  // the first of a name wins
        keywordLongest_ = std::max(keywordLongest_, keywords_[t]->name.size());
    }
    numbers_ = InOrder(NumberFunctionOrder(), numberRows_);
    texts_ = InOrder(TextFunctionOrder(), textRows_);
}

const NumberRow* Engine::FindNumber(std::string_view operand) const {
    if (!ordered_) Order();
    return FindIn(numbers_, operand);
}
const TextRow* Engine::FindText(std::string_view operand) const {
    if (!ordered_) Order();
    return FindIn(texts_, operand);
}

}  // namespace script

void ReportFault(script::Engine& e, const std::string& location, const std::string& statement, const char* suffix) {
    std::string kind = DialogTools::ErrorToString(std::current_exception());
    if (e.Running()) ScriptError(e, location, statement, kind + suffix);
}

std::shared_ptr<ScriptPlan> ScriptPlanOf(script::Engine& e, const std::string& script) {
    if (script.empty()) return nullptr;
    FlagScope scriptText(e.computedText, false);  // a script's text is the game's own
    return FormOf(e, e.Caches().scripts, script, [&](std::string_view t) { return MakeScriptPlan(e, t); });
}

std::shared_ptr<ScriptPlan> script::Engine::Plan(const std::string& script) { return ScriptPlanOf(*this, script); }

Variant script::Engine::ExecuteScript(const std::string& script, const std::string& location) {
    if (script.empty()) return {};
    TracedRun traced(tracer, location);
    return RunPlanned(*this, ScriptPlanOf(*this, script), location);
}

Variant RunPlanned(script::Engine& e, const std::shared_ptr<ScriptPlan>& plan, const std::string& location,
                   size_t firstLine) {
    if (!plan) return {};  // the empty script
    return e.RunLines(plan, location, firstLine);
}

Variant RunBranch(script::Engine& e, const std::shared_ptr<ScriptPlan>& plan, const std::string& location,
                  size_t firstLine) {
    if (!plan) return {};  // the empty script
    return e.RunLines(plan, location, firstLine, false);
}

template <bool MethodBody>
KL_ALWAYS_INLINE inline Variant script::Engine::Run(const std::shared_ptr<ScriptPlan>& plan, const std::string& location, size_t firstLine,
                            bool keepLine) {
    NestingGuard nesting(*this, kMaxNesting);
    // The line shown is kept as text whichever way the run ends.
    struct KeepLine {
        LineText& l;
        int& runs;
        bool keep;
        KeepLine(script::Engine& e, bool k) : l(e.ScriptLine), runs(e.keepingRuns), keep(k) {
            if (k && runs++ == 0) ++e.runEpoch;  // a run from outside the scripts begins
        }
        ~KeepLine() {
            if (keep) {
                l.Keep();
                --runs;
            }
        }
    } keepTheLine{*this, keepLine};
    FlagScope scriptTexts(computedText, false);  // the lines of a script are its own texts
    // A branch body runs with the location of the run around it, mostly set already.
    if (keepLine || !SameText(ScriptLocation, location)) ScriptLocation = location;
    ScriptRun run{plan->lines, 1, location, {}, plan.get()};
    run.firstLine = firstLine;
    struct Innermost {
        const ScriptRun*& at;
        const ScriptRun* was;
        ~Innermost() { at = was; }
    } innermostRun{innermost, innermost};
    innermost = &run;
    if constexpr (MethodBody) run.methodBody = true;
    const size_t count = plan->lines.size();
    const auto& table = Keywords();
    // The plan's arrays do not change while it runs (the plan is held).
    const std::string* const lines = plan->lines.data();
    const int16_t* const keywords = plan->keyword.data();
    const uint32_t* const argOffsets = plan->argOffset.data();
    const InlineLet* const* const inlineLets = plan->inlineLets.data();
    const bool noLocation = location.empty();
    const std::string* line = lines;
    try {
        while (run.i <= count) {
            if (!running_) return {};
            // The stop marker of a RETURN (string equality, as every name).
            if (!DeathLoc.empty() || noLocation) [[unlikely]] {
                if (DeathLoc.empty() ? noLocation : EqualsNoCase(location, DeathLoc)) {
                    DeathLoc.clear();
                    return {};
                }
            }
            const size_t at = run.i - 1;
            line = lines + at;
            ScriptLine.View(*line);
            if (tracer) [[unlikely]] tracer->Line(location, firstLine + run.i, *line);
            const int k = keywords[at];
            // A simple LETN line on values it has taken: Cmd_LETN's own first test.
            if (const InlineLet* q = inlineLets[at];
                q && q->Ready() && runDepth < kMaxExpressionNesting) {
                q->Run();
                if (tracer) [[unlikely]] TraceInline(*this, *q);
            } else if (k >= 0) [[likely]] {
                run.argOffset = argOffsets[at];
                Flow f = table[size_t(k)]->run(*this, run, *line);
                if (f != Flow::Next) [[unlikely]] {
                    if (f == Flow::End) return std::move(run.result);
                    // ON and SELECT without TIMER / CASE, and the commands not
                    // built yet, go on at the method lookup.
                    if (!CallMethod(*this, *line, location)) return {};
                }
            } else if (k == ScriptPlan::kNoKeyword) {
                if (!CallMethod(*this, *line, location)) return {};
            }
            platform_.backgroundTask();
            ++run.i;
        }
        if (plan->extraEmpty && run.i == count + 1) {
            // The empty line after a branch collected with its final Chr(13).
            static const std::string kEmpty;
            if (!running_) return {};
            if (!DeathLoc.empty() || noLocation) [[unlikely]] {
                if (DeathLoc.empty() ? noLocation : EqualsNoCase(location, DeathLoc)) {
                    DeathLoc.clear();
                    return {};
                }
            }
            line = &kEmpty;
            ScriptLine.View(kEmpty);
            if (tracer) [[unlikely]] tracer->Line(location, firstLine + run.i, kEmpty);
            platform_.backgroundTask();
        }
    } catch (...) {
        // Decided: a fault caught here is reported, never passed over in silence.
        ReportFault(*this, location, *line, " (ExecuteScript)");
        return {};
    }
    return std::move(run.result);
}

script::Engine::Place script::Engine::InnermostPlace() const {
    if (!innermost) return {};
    return {innermost->location, innermost->firstLine + innermost->i};
}

Variant script::Engine::RunLines(const std::shared_ptr<ScriptPlan>& plan, const std::string& location, size_t firstLine,
                                 bool keepLine) {
    return Run<false>(plan, location, firstLine, keepLine);
}

Variant script::Engine::RunBodyLines(const std::shared_ptr<ScriptPlan>& plan, const std::string& location) {
    TracedRun traced(tracer, location);
    return Run<true>(plan, location, 0, keepingRuns == 0);
}

}  // namespace kl
