// Numeric expressions (operands folded strictly from the left, each
// intermediate value written with Str and read back as an operand) and
// string expressions (quoted literals and string operands joined by "+").
#include <cmath>

#include "base/Compiler.h"
#include "script/Arithmetic.h"
#include "script/EngineInternal.h"
#include "script/Limits.h"
#include "script/Nesting.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

MathPlan MakeMathPlan(script::Engine& eng, std::string_view e) {
    MathPlan plan;
    if (IsNumeric(e)) {
        plan.isNumber = true;
        plan.number = Val(e);
        plan.quick = plan.flat = true;
        plan.shape = MathPlan::Shape::Number;
        return plan;
    }
    // Operators and parentheses are ASCII: a scan by bytes is a scan by characters.
    std::vector<std::string> operands;
    std::string current;
    for (size_t k = 0; k < e.size(); ++k) {
        char ch = e[k];
        if (ch == '(') {
            current += ch;
            int depth = 1;
            while (++k < e.size()) {
                current += e[k];
                if (e[k] == '(') ++depth;
                else if (e[k] == ')' && --depth == 0) break;
            }
        } else if (ch == ' ') {
        } else if (ch == '+' || ch == '-' || ch == '*' || ch == '/') {
            // An empty operand reads "0": a leading or doubled minus subtracts from 0.
            operands.push_back(current.empty() ? std::string("0") : std::move(current));
            current.clear();
            plan.ops.push_back(ch);
        } else {
            current += ch;
        }
    }
    operands.push_back(std::move(current));
    for (const auto& op : operands) plan.operands.push_back(OperandOf(eng, op));
    plan.flat = plan.quick = true;
    for (const auto& op : plan.operands) {
        plan.flat = plan.flat && !op->hasParen;
        // An array element may be quick; a group "(...)" or a call of a
        // built-in function never is.
        plan.quick = plan.quick && (!op->hasParen || (!op->group && !op->builtin && op->system < 0));
    }
    if (plan.ops.empty()) plan.shape = MathPlan::Shape::One;
    else if (plan.ops.size() == 1 && plan.ops[0] != '/') plan.shape = MathPlan::Shape::Two, plan.op = plan.ops[0];
    return plan;
}

// GetVariable of Str(v): the text of an intermediate value read back.
double ReadBack(script::Engine& e, double v) {
    if (v == 0) return 0;  // Str gives "0"
    if (!std::isfinite(v)) return e.GetVariable(Str(v));
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return v;  // its digits, exactly
    return Val(Str(v));
}

// Compute's operator: Arithmetic, with the report of a division by zero.
double Apply(script::Engine& e, double x, char op, double y) {
    if (op == '/' && y == 0) {
        ScriptError(e, e.ScriptLocation, e.ScriptLine, "Division by zero.");
        return 0;
    }
    return Arithmetic(op, x, y);
}

}  // namespace

bool QuickElement(script::Engine& e, const OperandInfo& info, double& out) {
    // Rules' order: a system value comes before an array.
    if (info.system >= 0 || info.inner.empty() || !info.innerPlan || !info.innerPlan->flat) return false;
    // Rules evaluates the index one nesting level down.
    if (e.runDepth + 1 >= kMaxExpressionNesting) return false;
    KLNumArray* arr = info.array->value.get();  // none when the array does not exist
    if (!arr) return false;
    double index;
    if (!QuickMath(e, *info.innerPlan, index)) return false;
    const int k = TruncToInt(index);
    const auto& elements = arr->thearray;
    if (k < 1 || size_t(k) > elements.size()) return false;  // Rules reports it
    out = elements[size_t(k - 1)];
    return true;
}

// QuickMath of more than one operator, or of a division.
bool QuickFold(script::Engine& e, const MathPlan& plan, double& out) {
    double x, y;
    if (!QuickOperand(e, *plan.operands[0], x)) return false;
    const size_t n = plan.ops.size();
    for (size_t k = 0; k < n; ++k) {
        if (!QuickOperand(e, *plan.operands[k + 1], y)) return false;
        const char op = plan.ops[k];
        if (op == '/' && y == 0) return false;  // MathPlanned reports the division by zero
        x = Arithmetic(op, x, y);
        if (k + 1 < n && !QuickReadBack(x)) return false;
    }
    out = x;
    return true;
}

namespace {

// GetVariable's first rules inline (a number, "0", a numeric variable), a
// built-in function past them directly, the rest through EvalOperand.
inline double Operand(script::Engine& e, const OperandInfo& info) {
    double v;
    if (QuickOperand(e, info, v)) return v;
    return info.builtinAfterStores ? EvalCallOperand(e, info) : EvalOperand(e, info);
}

double EvalMath(script::Engine& e, const MathPlan& plan) {
    if (plan.isNumber) return plan.number;
    if (plan.ops.empty()) return Operand(e, *plan.operands[0]);
    if (plan.shape == MathPlan::Shape::Two) {
        // The fold below for one operator that is no division (no read-back, no error).
        double x = Operand(e, *plan.operands[0]);
        if (!e.Running()) return 0;
        double y = Operand(e, *plan.operands[1]);
        if (!e.Running()) return 0;
        return Arithmetic(plan.op, x, y);
    }
    // Compute(operand 1, operator 1, operand 2), then the value's text takes
    // the place of the first operand.
    double x = Operand(e, *plan.operands[0]);
    if (!e.Running()) return 0;
    double value = 0;
    for (size_t k = 0; k < plan.ops.size(); ++k) {
        if (k > 0) {
            x = ReadBack(e, value);
            if (!e.Running()) return 0;
        }
        double y = Operand(e, *plan.operands[k + 1]);
        if (!e.Running()) return 0;
        value = Apply(e, x, plan.ops[k], y);
        if (!e.Running()) return 0;
    }
    return value;
}

StringPlan MakeStringPlan(std::string_view e) {
    StringPlan plan;
    auto literal = [&](std::string_view t) {
        if (!plan.items.empty() && plan.items.back().literal) plan.items.back().text += t;
        else plan.items.push_back({true, std::string(t), nullptr});
    };
    auto operand = [&](std::string_view t) { plan.items.push_back({false, std::string(t), nullptr}); };
    plan.unbalanced = !ScanStringExpression(e, literal, operand);
    plan.single = plan.items.size() == 1 && !plan.items[0].literal && !plan.unbalanced;
    return plan;
}

}  // namespace

size_t StringPlan::Bytes() const {
    size_t n = items.size() * sizeof(Item);
    for (const auto& i : items) n += i.text.size();
    return n;
}

std::shared_ptr<MathPlan> MathPlanOf(script::Engine& e, const std::string& expression) {
    return FormOf(e, e.Caches().math, expression, [&](std::string_view t) { return MakeMathPlan(e, t); });
}

std::shared_ptr<StringPlan> StringPlanOf(script::Engine& e, const std::string& expression) {
    return FormOf(e, e.Caches().strings, expression, [](std::string_view t) { return MakeStringPlan(t); });
}

double MathPlanned(script::Engine& e, const MathPlan& plan, const std::string& expression) {
    try {
        NestingGuard nesting(e, kMaxExpressionNesting);
        return EvalMath(e, plan);
    } catch (...) {
        ReportFault(e, e.ScriptLocation, expression, " (Math)");
        return 0;
    }
}

std::string ProcessPlanned(script::Engine& e, const StringPlan& plan) {
    NestingGuard nesting(e, kMaxExpressionNesting);
    if (plan.single) {
        // One operand: its text is the result.
        const auto& item = plan.items[0];
        if (!item.form) item.form = StringOperandOf(e, item.text);
        std::string piece = StringOfOperand(e, *item.form);
        if (!e.Running()) return {};
        CheckTextSize(piece.size());
        e.CheckGrowth(piece.size());
        return piece;
    }
    std::string result;
    for (const auto& item : plan.items) {
        if (item.literal) {
            CheckTextSize(result.size() + item.text.size());
            e.CheckGrowth(result.size() + item.text.size());
            result += item.text;
            continue;
        }
        if (!item.form) item.form = StringOperandOf(e, item.text);
        std::string piece = StringOfOperand(e, *item.form);
        if (!e.Running()) return {};
        CheckTextSize(result.size() + piece.size());
        e.CheckGrowth(result.size() + piece.size());
        // The first piece becomes the result as it is, without a copy.
        if (result.empty()) result = std::move(piece);
        else result += piece;
    }
    if (plan.unbalanced) {
        ScriptError(e, e.ScriptLocation, e.ScriptLine, "Missing closing parenthesis.");
        return {};
    }
    return result;
}

namespace {
KL_NOINLINE std::string_view ProcessInto(script::Engine& e, const StringPlan& plan, std::string& scratch) {
    scratch = ProcessPlanned(e, plan);
    return scratch;
}
KL_NOINLINE void MakeForm(script::Engine& e, const StringPlan::Item& item) {
    item.form = StringOperandOf(e, item.text);
}
}  // namespace

std::string_view ProcessView(script::Engine& e, const StringPlan& plan, std::string& scratch) {
    if (plan.single && e.runDepth < kMaxExpressionNesting) {  // else ProcessPlanned reports the nesting
        const auto& item = plan.items[0];
        if (!item.form) [[unlikely]] MakeForm(e, item);
        // StringOfOperand's first rule; the others make a text of their own.
        if (const std::string* v = VarStore<std::string>::Value(*item.form->str)) {
            CheckTextSize(v->size());
            e.CheckGrowth(v->size());
            return *v;
        }
    }
    return ProcessInto(e, plan, scratch);
}

bool IsSelfAppend(const StringPlan& plan, const std::string& folded) {
    return plan.items.size() == 2 && !plan.items[0].literal && plan.items[1].literal && !plan.unbalanced &&
           Fold(Trim(plan.items[0].text)) == folded;
}

bool AppendPlanned(script::Engine& e, const StringPlan& plan, std::string& target) {
    if (e.runDepth >= kMaxExpressionNesting) return false;  // ProcessPlanned reports it
    // ProcessPlanned's checks in its order, all made before target changes.
    const std::string& tail = plan.items[1].text;
    CheckTextSize(target.size());
    e.CheckGrowth(target.size());
    CheckTextSize(target.size() + tail.size());
    e.CheckGrowth(target.size() + tail.size());
    target += tail;
    return true;
}

double script::Engine::Math(const std::string& expression) {
    std::shared_ptr<MathPlan> plan;
    try {
        plan = MathPlanOf(*this, expression);
    } catch (...) {
        ReportFault(*this, ScriptLocation, expression, " (Math)");
        return 0;
    }
    return MathPlanned(*this, *plan, expression);
}

double script::Engine::MathOfComputedText(const std::string& text) {
    FlagScope computed(computedText, true);
    return Math(text);
}

std::string script::Engine::ProcessString(const std::string& expression) {
    return ProcessPlanned(*this, *StringPlanOf(*this, expression));
}

}  // namespace kl
