// The conditional statements: the one-line IFL, the IF / ELSE / END IF block
// and SELECT CASE. The blocks scan forward over their lines, take each
// branch as a range of them and run the chosen one as a nested run with the
// same location.
#include "base/Compiler.h"
#include "script/Arguments.h"
#include "script/BlockScan.h"
#include "script/EngineInternal.h"
#include "script/Text.h"

namespace kl {

namespace {

enum class Op { Eq, Ne, Gt, Lt, Ge, Le };

struct Condition {
    bool ok = false;  // an operator was found
    Op op = Op::Eq;
    std::string left, right;
    int strings = 0;  // how many operands are string expressions
    // The operands' parsed forms, for the type they have.
    PlannedMath leftNum, rightNum;
    PlannedString leftStr, rightStr;
};

bool Has(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }

// The operator, and the condition cut at it (exact byte searches).
Condition ParseCondition(std::string_view cond) {
    Condition c;
    bool gt = Has(cond, ">"), lt = Has(cond, "<"), eq = Has(cond, "=");
    std::string_view token;
    if (gt && lt && !eq) c.op = Op::Ne, token = "<>";
    else if (eq && !gt && !lt) c.op = Op::Eq, token = "=";
    else if (gt && !eq) c.op = Op::Gt, token = ">";
    else if (lt && !eq) c.op = Op::Lt, token = "<";
    else if (Has(cond, "=>")) c.op = Op::Ge, token = "=>";
    else if (Has(cond, ">=")) c.op = Op::Ge, token = ">=";
    else if (Has(cond, "<=")) c.op = Op::Le, token = "<=";
    else if (Has(cond, "=<")) c.op = Op::Le, token = "=<";
    else return c;
    c.ok = true;
    c.left = NthField(cond, token, 1);
    c.right = NthField(cond, token, 2);
    return c;
}

void PlanOperands(script::Engine& e, Condition& c) {
    c.strings = int(IsStringExpression(c.left)) + int(IsStringExpression(c.right));
    if (!c.ok) return;
    if (c.strings == 0) {
        c.leftNum.Make(e, c.left);
        c.rightNum.Make(e, c.right);
    } else if (c.strings == 2) {
        c.leftStr.Make(e, c.left);
        c.rightStr.Make(e, c.right);
    }
}

template <typename T>
bool Compare(Op op, const T& a, const T& b) {
    switch (op) {
        case Op::Eq: return a == b;
        case Op::Ne: return !(a == b);
        case Op::Gt: return a > b;
        case Op::Lt: return a < b;
        case Op::Ge: return a >= b;
        default: return a <= b;
    }
}

// The checks and numeric operands of a condition, evaluated before a block
// is scanned. False when the run must end (run.result is set then).
KL_ALWAYS_INLINE inline bool Prepare(script::Engine& e, ScriptRun& run, const std::string& line, std::string_view condText,
             const Condition& c, double& lv, double& rv) {
    if (!c.ok) {
        ScriptError(e, run.location, line, "Can't determine operator: " + std::string(condText));
        return false;
    }
    if (c.strings == 1) {
        ScriptError(e, run.location, line, "Can't use two different types in IF THEN command.");
        return false;
    }
    if (c.strings == 0) {
        lv = c.leftNum.Eval(e);
        if (e.Running()) rv = c.rightNum.Eval(e);
        if (!e.Running()) {
            run.result = 0.0;
            return false;
        }
    }
    return true;
}

// Decides a prepared condition; string operands are evaluated now.
KL_ALWAYS_INLINE inline bool Decide(script::Engine& e, const Condition& c, double lv, double rv) {
    if (c.strings == 0) return Compare(c.op, lv, rv);
    std::string a = c.leftStr.Eval(e);
    if (!e.Running()) return false;
    std::string b = c.rightStr.Eval(e);
    if (!e.Running()) return false;
    if (c.op == Op::Eq || c.op == Op::Ne) return (c.op == Op::Eq) == EqualsNoCase(a, b);
    // Decided: ordering operators between two strings compare the strings,
    // letter case ignored like the equality.
    return Compare(c.op, Fold(a), Fold(b));
}

// The numeric sides of a condition read from where their values lie, where
// they were taken; else Prepare, and the sides taken for the next run.
KL_ALWAYS_INLINE inline bool PrepareHeld(script::Engine& e, ScriptRun& run, const std::string& line,
                                               std::string_view condText, const Condition& c, const HeldPair& held,
                                               double& lv, double& rv) {
    if (held.Read(e, lv, rv)) [[likely]]
        return true;
    if (!Prepare(e, run, line, condText, c, lv, rv)) return false;
    if (c.strings == 0) const_cast<HeldPair&>(held).Take(*c.leftNum.plan, *c.rightNum.plan);
    return true;
}

struct IflPlan : LinePlan {
    std::string cond;
    std::shared_ptr<ScriptPlan> statement;
    Condition c;
    mutable HeldPair held;
    size_t Bytes() const { return 400 + 4 * cond.size(); }
};

// What the IF scanner finds: the branches (ranges of the run's lines) and the END IF line, or the
// empty line at which the block is missing its END IF.
struct IfPlan : LinePlan {
    bool hasThen = false;
    std::string cond;
    Condition c;
    mutable HeldPair held;
    bool missingEnd = false;
    size_t endLine = 0;
    std::shared_ptr<ScriptPlan> thenPlan, elsePlan;
    size_t thenFirst = 0, elseFirst = 0;  // the line before each branch's first
    size_t Bytes() const { return 400 + cond.size() * 4; }
};

IfPlan MakeIfPlan(script::Engine& e, const ScriptRun& run, const std::string& line) {
    IfPlan p;
    IfScan scan = ScanIf(run.plan->Blocks(), run.i);
    p.hasThen = scan.hasThen;
    if (!p.hasThen) return p;
    p.cond = run.Args();
    p.c = ParseCondition(p.cond);
    p.c.right = Mid(p.c.right, 1, Len(p.c.right) - 5);  // without the blank and THEN
    PlanOperands(e, p.c);
    if (scan.missingEnd) {
        p.missingEnd = true;
        return p;
    }
    if (scan.thenCount) p.thenPlan = run.plan->Range(scan.thenFirst + 1, scan.thenCount);
    if (scan.elseCount) p.elsePlan = run.plan->Range(scan.elseFirst + 1, scan.elseCount, true);
    p.thenFirst = scan.thenFirst;
    p.elseFirst = scan.elseFirst;
    p.endLine = scan.endLine;
    return p;
}

}  // namespace

bool SplitCondition(std::string_view cond, std::string& left, std::string& right) {
    Condition c = ParseCondition(cond);
    left = std::move(c.left);
    right = std::move(c.right);
    return c.ok;
}

Flow Cmd_IFL(script::Engine& e, ScriptRun& run, const std::string& line) {
    const IflPlan& p = LinePlanOf<IflPlan>(e, run, [&] {
        IflPlan q;
        q.cond = NthField(run.Args(), "\x1d", 1);
        q.statement = ScriptPlanOf(e, NthField(line, "\x1d", 2));
        q.c = ParseCondition(q.cond);
        PlanOperands(e, q.c);
        return q;
    });
    double lv = 0, rv = 0;
    if (!PrepareHeld(e, run, line, p.cond, p.c, p.held, lv, rv)) return Flow::End;
    bool holds = Decide(e, p.c, lv, rv);
    if (!e.Running()) return Flow::End;
    if (holds) {
        Variant r = RunBranch(e, p.statement, run.location, run.firstLine + run.i - 1);
        if (!IsEmpty(r)) {
            run.result = std::move(r);
            return Flow::End;
        }
    }
    return Flow::Next;
}

Flow Cmd_IF(script::Engine& e, ScriptRun& run, const std::string& line) {
    const IfPlan& p = LinePlanOf<IfPlan>(e, run, [&] { return MakeIfPlan(e, run, line); });
    if (!p.hasThen) {
        ScriptError(e, run.location, line, "Missing THEN in an IF statement.");
        return Flow::End;
    }
    double lv = 0, rv = 0;
    if (!PrepareHeld(e, run, line, p.cond, p.c, p.held, lv, rv)) return Flow::End;
    if (p.missingEnd) {
        ScriptError(e, run.location, "", "Missing END IF in an IF block.");  // the empty line the scan stopped at
        return Flow::End;
    }
    run.i = p.endLine;
    bool holds = Decide(e, p.c, lv, rv);
    if (!e.Running()) return Flow::End;
    const std::shared_ptr<ScriptPlan>& branch = holds ? p.thenPlan : p.elsePlan;
    if (!branch) return Flow::Next;  // an empty branch runs nothing
    Variant r = RunBranch(e, branch, run.location, run.firstLine + (holds ? p.thenFirst : p.elseFirst));
    if (!IsEmpty(r)) {
        run.result = std::move(r);
        return Flow::End;
    }
    return Flow::Next;
}

namespace {

// SELECT CASE, planned on its first run: the selector, then the CASE and ELSE
// lines met by the scan, each with the branch collected before it, and where
// the scan ends (END SELECT, or the fault it stops at). A run walks the items
// in order as the scan would: every CASE expression is evaluated as it is
// reached, and a branch runs when the line after it is reached and the last
// CASE matched; a fault of the block is reported when the run reaches it.
struct SelectItem {
    enum Kind { Case, Else, Fault } kind = Case;
    size_t line = 0;                         // its line in the run
    bool hasBefore = false;                  // a branch ends at this line (every line but the first CASE)
    std::shared_ptr<ScriptPlan> before;      // that branch (none when it is empty)
    size_t beforeFirst = 0;                  // the line before its first
    bool isString = false;                   // Case
    PlannedMath num;                         // Case
    PlannedString str;                       // Case
    bool typeMismatch = false;               // Case: reported once its expression has run
    // Case: a number written out (its evaluation can do nothing else).
    bool constant = false;
    double value = 0;
    const std::string* text = nullptr;       // its line (of the plan the run holds)
    std::string message;                     // Fault
};

struct SelectPlan : LinePlan {
    bool notSelectCase = false;  // the word after SELECT is not CASE: the line is no SELECT CASE
    bool noCase = false;     // the line after SELECT does not start with CASE
    bool selString = false;
    PlannedMath selNum;
    PlannedString selStr;
    std::vector<SelectItem> items;
    size_t endLine = 0;      // END SELECT (when the last item is not a fault)
    std::shared_ptr<ScriptPlan> last;  // the branch before END SELECT
    size_t lastFirst = 0;
    bool elseSeen = false;
    size_t bytes = 400;
    size_t Bytes() const { return bytes; }
};

SelectPlan MakeSelectPlan(script::Engine& e, const ScriptRun& run, const std::string& line) {
    SelectPlan p;
    if (!EqualsNoCase(FieldBefore(NthField(line, " ", 2), '('), "CASE")) {
        p.notSelectCase = true;
        return p;
    }
    SelectScan scan = ScanSelect(run.plan->Blocks(), run.i);
    if (scan.noCase) {
        p.noCase = true;
        return p;
    }
    p.selString = scan.selString;
    if (p.selString) p.selStr.Make(e, scan.selText);
    else p.selNum.Make(e, scan.selText);
    p.bytes += 4 * scan.selText.size();
    for (SelectScan::Item& from : scan.items) {
        SelectItem item;
        item.kind = SelectItem::Kind(from.kind);
        item.line = from.line;
        item.message = std::move(from.message);
        item.hasBefore = from.hasBefore;
        if (from.hasBefore) {
            if (from.beforeCount) item.before = run.plan->Range(from.beforeFirst + 1, from.beforeCount);
            item.beforeFirst = from.beforeFirst;
        }
        if (from.kind == SelectScan::Item::Case) {
            item.isString = from.isString;
            if (item.isString) item.str.Make(e, from.caseText);
            else item.num.Make(e, from.caseText);
            item.typeMismatch = from.typeMismatch;
            if (!item.isString && !item.typeMismatch && item.num.plan->isNumber) {
                item.constant = true;
                item.value = item.num.plan->number;
            }
            p.bytes += 4 * from.caseText.size();
        }
        item.text = &LineAt(run, item.line);
        p.items.push_back(std::move(item));
    }
    p.elseSeen = scan.elseSeen;
    p.endLine = scan.endLine;
    if (scan.endLine) {
        if (scan.lastCount) p.last = run.plan->Range(scan.lastFirst + 1, scan.lastCount, scan.elseSeen);
        p.lastFirst = scan.lastFirst;
    }
    return p;
}

}  // namespace

Flow Cmd_SELECT(script::Engine& e, ScriptRun& run, const std::string& line) {
    const SelectPlan& p = LinePlanOf<SelectPlan>(e, run, [&] { return MakeSelectPlan(e, run, line); });
    if (p.notSelectCase) return Flow::NoMatch;
    if (p.noCase) {
        ScriptError(e, run.location, LineAt(run, run.i + 1), "CASE must follow SELECT (CASE).");
        return Flow::End;
    }
    std::string selStr, caseStr;
    double selNum = 0, caseNum = 0;
    if (p.selString) selStr = p.selStr.Eval(e);
    else selNum = p.selNum.Eval(e);
    if (!e.Running()) {
        run.result = 0.0;
        return Flow::End;
    }
    bool ranBranch = false;
    auto matches = [&] { return p.selString ? EqualsNoCase(caseStr, selStr) : caseNum == selNum; };
    auto runBranch = [&](const std::shared_ptr<ScriptPlan>& branch, size_t first) {
        if (branch) RunBranch(e, branch, run.location, run.firstLine + first);  // its result is not passed up
        ranBranch = true;
    };
    for (const SelectItem& item : p.items) {
        const std::string& cur = *item.text;
        e.ScriptLine.View(cur);
        if (item.constant) [[likely]] {
            // CASE of a number: the branch before it, then the number.
            if (item.hasBefore && matches()) {
                runBranch(item.before, item.beforeFirst);
                if (!e.Running()) {
                    run.result = 0.0;
                    return Flow::End;
                }
            }
            caseNum = item.value;
            continue;
        }
        if (item.kind == SelectItem::Fault) {
            ScriptError(e, run.location, cur, item.message);
            return Flow::End;
        }
        if (item.hasBefore && matches()) runBranch(item.before, item.beforeFirst);
        if (item.kind == SelectItem::Case) {
            if (item.isString) caseStr = item.str.Eval(e);
            else caseNum = item.num.Eval(e);
            if (!e.Running()) {
                run.result = 0.0;
                return Flow::End;
            }
            if (item.typeMismatch) {
                ScriptError(e, run.location, cur, "CASE type must match SELECT CASE type.");
                return Flow::End;
            }
        }
        if (!e.Running()) return Flow::End;
    }
    run.i = p.endLine;
    e.ScriptLine.View(LineAt(run, run.i));
    if (p.elseSeen) {
        if (!ranBranch) runBranch(p.last, p.lastFirst);
    } else if (matches()) {
        runBranch(p.last, p.lastFirst);
    }
    return Flow::Next;
}

}  // namespace kl
