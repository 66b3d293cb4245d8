// FOR ... NEXT (with EXIT to leave it) and the timer block ON TIMER ... END
// TIMER, which stores its lines as the timer script and starts the timer.
#include "platform/Platform.h"
#include "script/BlockScan.h"
#include "script/EngineInternal.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/Tracer.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

// A block's lines up to its end line at depth 0, or the empty line at which
// the scan stopped.
struct BlockPlan : LinePlan {
    std::string variable;                  // FOR
    NumSlot* variableSlot = nullptr;
    PlannedMath start, end;                // FOR; ON TIMER's ticks in start
    bool missingEnd = false;
    size_t endLine = 0;
    size_t bodyCount = 0;                  // the lines after the opening one
    std::string body;                      // ON TIMER: the timer script
    std::shared_ptr<ScriptPlan> bodyPlan;  // FOR: a range of the run's lines
    size_t Bytes() const { return 400 + body.size() + 4 * (start.text.size() + end.text.size()); }
};

void CollectBlock(BlockPlan& p, const ScriptRun& run, Loop kind) {
    BlockScan scan = ScanBlock(run.plan->Blocks(), run.i, kind);
    p.missingEnd = scan.missingEnd;
    p.endLine = scan.missingEnd ? 0 : scan.endLine;
    p.bodyCount = scan.bodyCount;
}

}  // namespace

Flow Cmd_FOR(script::Engine& e, ScriptRun& run, const std::string& line) {
    const BlockPlan& p = LinePlanOf<BlockPlan>(e, run, [&] {
        BlockPlan q;
        std::string rest = run.Args();
        q.variable = Trim(NthField(rest, "=", 1));
        q.variableSlot = &SlotOf(e, e.vars->numvars, Fold(q.variable));
        std::string bounds = NthField(rest, "=", 2);
        q.start.Make(e, NthField(bounds, " to ", 1));
        q.end.Make(e, NthField(bounds, " to ", 2));
        CollectBlock(q, run, Loop::For);
        if (!q.missingEnd && q.bodyCount) q.bodyPlan = run.plan->Range(run.i + 1, q.bodyCount);
        return q;
    });
    const int64_t start = TruncToInt(p.start.Eval(e));
    if (!e.Running()) return Flow::End;
    const int64_t end = TruncToInt(p.end.Eval(e));
    if (!e.Running()) return Flow::End;
    if (p.missingEnd) {
        ScriptError(e, run.location, "", "Missing NEXT statement in a FOR loop.");  // the empty line
        return Flow::End;
    }
    const size_t forLine = run.i;
    run.i = p.endLine;
    // The body runs at least once, counting down when end < start.
    const int64_t step = end < start ? -1 : 1;
    Variant result;
    for (int64_t v = start;; v += step) {
        // Written directly, so the special names of SetVariable do nothing here.
        e.vars->numvars.Set(*p.variableSlot, p.variable, double(v));
        if (e.tracer) e.tracer->Number(p.variable, double(v));
        result = RunBranch(e, p.bodyPlan, run.location, run.firstLine + forLine);
        if (!e.Running()) break;
        if (e.StopFOR) {
            e.StopFOR = false;
            return Flow::Next;
        }
        if (e.DeathLoc.empty() ? run.location.empty() : EqualsNoCase(e.DeathLoc, run.location)) return Flow::End;  // a RETURN ran in the body
        e.host().PollMovies();
        // Each pass yields as a line does: a loop with an empty body keeps
        // the window painted, and closing the window ends it.
        e.platform().backgroundTask();
        if (v == end) break;
    }
    if (!IsEmpty(result)) {
        run.result = std::move(result);
        return Flow::End;
    }
    return Flow::Next;
}

Flow Cmd_EXIT(script::Engine& e, ScriptRun&, const std::string&) {
    e.StopFOR = true;
    return Flow::End;
}

Flow Cmd_ON(script::Engine& e, ScriptRun& run, const std::string& line) {
    if (!EqualsNoCase(FieldBefore(NthField(line, " ", 2), '('), "TIMER")) return Flow::NoMatch;
    const BlockPlan& p = LinePlanOf<BlockPlan>(e, run, [&] {
        BlockPlan q;
        q.start.Make(e, Mid(line, 10));
        CollectBlock(q, run, Loop::Timer);
        if (!q.missingEnd) q.body = JoinLines(run.plan->Blocks(), run.i, q.bodyCount);
        return q;
    });
    int ticks = TruncToInt(p.start.Eval(e));
    if (!e.Running()) return Flow::End;
    if (p.missingEnd) {
        ScriptError(e, run.location, "", "Missing END TIMER in an ON TIMER block.");  // the empty line
        return Flow::End;
    }
    run.i = p.endLine;
    e.host().StartTimerBlock(p.body, ticks);
    return Flow::Next;  // the block's lines run when the timer fires
}

}  // namespace kl
