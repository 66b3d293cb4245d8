// The conditional statements: the one-line IFL, the IF / ELSE / END IF block
// and SELECT CASE. The blocks scan forward over their lines, collect each
// branch as text and run the chosen one as a nested run with the same
// location.
#include "script/Arguments.h"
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
bool Prepare(script::Engine& e, ScriptRun& run, const std::string& line, std::string_view condText,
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
bool Decide(script::Engine& e, const Condition& c, double lv, double rv) {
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

struct IflPlan : LinePlan {
    std::string cond;
    std::shared_ptr<ScriptPlan> statement;
    Condition c;
    size_t Bytes() const { return 400 + 4 * cond.size(); }
};

// What the IF scanner finds: the branch texts and the END IF line, or the
// empty line at which the block is missing its END IF.
struct IfPlan : LinePlan {
    bool hasThen = false;
    std::string cond;
    Condition c;
    bool missingEnd = false;
    size_t endLine = 0;
    std::shared_ptr<ScriptPlan> thenPlan, elsePlan;
    size_t Bytes() const { return 400 + cond.size() * 4; }
};

IfPlan MakeIfPlan(script::Engine& e, const ScriptRun& run, const std::string& line) {
    IfPlan p;
    p.hasThen = EqualsNoCase(Right(line, 4), "THEN");
    if (!p.hasThen) return p;
    p.cond = run.Args();
    p.c = ParseCondition(p.cond);
    p.c.right = Mid(p.c.right, 1, Len(p.c.right) - 5);  // without the blank and THEN
    PlanOperands(e, p.c);
    size_t i = run.i + 1;
    int depth = 0;
    bool elseSeen = false;
    std::string collected, thenText, elseText;
    while (true) {
        const std::string& l = LineAt(run, i);
        if (depth == 0 && EqualsNoCase(l, "END IF")) break;
        if (l.empty()) {
            p.missingEnd = true;
            return p;
        }
        if (StartsWithNoCase(l, "IF ") || StartsWithNoCase(l, "SELECT ")) ++depth;
        else if (EqualsNoCase(l, "END IF") || EqualsNoCase(l, "END SELECT")) --depth;
        if (depth == 0 && EqualsNoCase(l, "ELSE")) {
            // A second ELSE makes the text between the two the THEN text.
            elseSeen = true;
            thenText = std::move(collected);
            collected.clear();
        } else {
            collected += l;
            collected += '\r';
        }
        ++i;
    }
    if (elseSeen) elseText = std::move(collected);
    else thenText = std::move(collected);
    if (!thenText.empty() && thenText.back() == '\r') thenText.pop_back();
    p.thenPlan = ScriptPlanOf(e, thenText);
    p.elsePlan = ScriptPlanOf(e, elseText);
    p.endLine = i;
    return p;
}

}  // namespace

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
    if (!Prepare(e, run, line, p.cond, p.c, lv, rv)) return Flow::End;
    bool holds = Decide(e, p.c, lv, rv);
    if (!e.Running()) return Flow::End;
    if (holds) {
        Variant r = RunPlanned(e, p.statement, run.location);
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
    if (!Prepare(e, run, line, p.cond, p.c, lv, rv)) return Flow::End;
    if (p.missingEnd) {
        ScriptError(e, run.location, "", "Missing END IF in an IF block.");  // the empty line the scan stopped at
        return Flow::End;
    }
    run.i = p.endLine;
    bool holds = Decide(e, p.c, lv, rv);
    if (!e.Running()) return Flow::End;
    Variant r = RunPlanned(e, holds ? p.thenPlan : p.elsePlan, run.location);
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
    bool isString = false;                   // Case
    PlannedMath num;                         // Case
    PlannedString str;                       // Case
    bool typeMismatch = false;               // Case: reported once its expression has run
    std::string message;                     // Fault
};

struct SelectPlan : LinePlan {
    bool noCase = false;     // the line after SELECT does not start with CASE
    bool selString = false;
    PlannedMath selNum;
    PlannedString selStr;
    std::vector<SelectItem> items;
    size_t endLine = 0;      // END SELECT (when the last item is not a fault)
    std::shared_ptr<ScriptPlan> last;  // the branch before END SELECT
    bool elseSeen = false;
    size_t bytes = 400;
    size_t Bytes() const { return bytes; }
};

SelectPlan MakeSelectPlan(script::Engine& e, const ScriptRun& run, const std::string& line) {
    SelectPlan p;
    if (!StartsWithNoCase(LineAt(run, run.i + 1), "CASE ")) {
        p.noCase = true;
        return p;
    }
    std::string selText = Mid(line, 13);
    p.selString = IsStringExpression(selText);
    if (p.selString) p.selStr.Make(e, selText);
    else p.selNum.Make(e, selText);
    p.bytes += 4 * selText.size();
    std::string collected;
    auto branch = [&](bool dropLast) {
        if (dropLast && !collected.empty()) collected.pop_back();  // the Chr(13) after the branch's last line
        p.bytes += 2 * collected.size();
        auto plan = ScriptPlanOf(e, collected);
        collected.clear();
        return plan;
    };
    auto fault = [&](size_t at, const char* message) {
        SelectItem f;
        f.kind = SelectItem::Fault;
        f.line = at;
        f.message = message;
        p.items.push_back(std::move(f));
    };
    int depth = 0;
    bool caseSeen = false;
    for (size_t i = run.i + 1;; ++i) {
        const std::string& cur = LineAt(run, i);
        if (depth == 0 && StartsWithNoCase(cur, "END SELECT")) {
            p.endLine = i;
            p.last = branch(!p.elseSeen);  // the ELSE lines keep their final Chr(13)
            return p;
        }
        if (cur.empty()) return fault(i, "Missing END SELECT in a SELECT block."), p;
        if (StartsWithNoCase(cur, "SELECT CASE ") || StartsWithNoCase(cur, "IF ")) {
            ++depth;
            collected += cur + '\r';
        } else if (StartsWithNoCase(cur, "END SELECT") || StartsWithNoCase(cur, "END IF")) {
            --depth;
            collected += cur + '\r';
        } else if (depth == 0 && StartsWithNoCase(cur, "ELSE")) {
            if (p.elseSeen) return fault(i, "Can't use ELSE more than once."), p;
            p.elseSeen = true;
            SelectItem item;
            item.kind = SelectItem::Else;
            item.line = i;
            item.hasBefore = true;
            item.before = branch(true);
            p.items.push_back(std::move(item));
        } else if (depth == 0 && StartsWithNoCase(cur, "CASE ")) {
            if (p.elseSeen) return fault(i, "Can't use CASE after ELSE."), p;
            SelectItem item;
            item.line = i;
            if (caseSeen) {
                item.hasBefore = true;
                item.before = branch(true);
            }
            caseSeen = true;
            std::string caseText = Mid(cur, 6);
            item.isString = IsStringExpression(caseText);
            if (item.isString) item.str.Make(e, caseText);
            else item.num.Make(e, caseText);
            item.typeMismatch = item.isString != p.selString;
            p.bytes += 4 * caseText.size();
            const bool mismatch = item.typeMismatch;
            p.items.push_back(std::move(item));
            if (mismatch) return p;  // the scan stops there
        } else {
            collected += cur + '\r';
        }
    }
}

}  // namespace

Flow Cmd_SELECT(script::Engine& e, ScriptRun& run, const std::string& line) {
    if (!EqualsNoCase(FieldBefore(NthField(line, " ", 2), '('), "CASE")) return Flow::NoMatch;
    const SelectPlan& p = LinePlanOf<SelectPlan>(e, run, [&] { return MakeSelectPlan(e, run, line); });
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
    auto runBranch = [&](const std::shared_ptr<ScriptPlan>& branch) {
        RunPlanned(e, branch, run.location);  // its result is not passed up
        ranBranch = true;
    };
    for (const SelectItem& item : p.items) {
        const std::string& cur = LineAt(run, item.line);
        e.ScriptLine = cur;
        if (item.kind == SelectItem::Fault) {
            ScriptError(e, run.location, cur, item.message);
            return Flow::End;
        }
        if (item.hasBefore && matches()) runBranch(item.before);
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
    e.ScriptLine = LineAt(run, run.i);
    if (p.elseSeen) {
        if (!ranBranch) runBranch(p.last);
    } else if (matches()) {
        runBranch(p.last);
    }
    return Flow::Next;
}

}  // namespace kl
