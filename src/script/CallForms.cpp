// The parsed argument forms a builtin's call keeps: each argument text is
// looked up in the expression caches once per call site, not once per call.
#include "base/Compiler.h"
#include "script/EngineInternal.h"

namespace kl {

struct CallForms {
    // Index 0: the whole argument text; 1..Count(): the arguments.
    std::vector<std::shared_ptr<MathPlan>> math;
    std::vector<std::shared_ptr<StringPlan>> text;
};

namespace {

const std::string& TextOf(const Call& c, size_t k) { return k == 0 ? c.argText : c.Arg(k); }

KL_NOINLINE void MakeForms(const Call& c) {
    auto f = std::make_shared<CallForms>();
    f->math.resize(c.Count() + 1);
    f->text.resize(c.Count() + 1);
    c.forms = std::move(f);
}

// The slot of argument k, or null past the arguments. The vectors are sized
// once, so a slot stays where it is while an argument is evaluated (an
// evaluation may reach the same call again through a user function).
template <typename T>
KL_ALWAYS_INLINE inline std::shared_ptr<T>* SlotOf(const Call& c, size_t k,
                                                         std::vector<std::shared_ptr<T>> CallForms::*which) {
    if (k > c.Count()) return nullptr;
    if (!c.forms) [[unlikely]] MakeForms(c);
    return &((*c.forms).*which)[k];
}

KL_NOINLINE std::string_view ProcessText(script::Engine& e, const std::string& text, std::string& scratch) {
    scratch = e.ProcessString(text);
    return scratch;
}

KL_NOINLINE void MakeTextForm(script::Engine& e, const Call& c, size_t k, std::shared_ptr<StringPlan>& slot) {
    slot = StringPlanOf(e, TextOf(c, k));
}

}  // namespace

double CallMath(script::Engine& e, const Call& c, size_t k) {
    const std::string& text = TextOf(c, k);
    std::shared_ptr<MathPlan>* slot = SlotOf(c, k, &CallForms::math);
    if (!slot) return e.Math(text);
    if (!*slot) {
        try {
            *slot = MathPlanOf(e, text);
        } catch (...) {
            ReportFault(e, e.ScriptLocation, text, " (Math)");  // as Math reports it
            return 0;
        }
    }
    // The plan stays alive with the call, which its caller holds.
    const MathPlan& plan = **slot;
    double v;
    return QuickMath(e, plan, v) ? v : MathPlanned(e, plan, text);
}

bool CallMathQuick(script::Engine& e, const Call& c, size_t k, double& out) {
    std::shared_ptr<MathPlan>* slot = SlotOf(c, k, &CallForms::math);
    if (!slot) return false;
    if (!*slot) {
        try {
            *slot = MathPlanOf(e, TextOf(c, k));
        } catch (...) {
            return false;  // CallMath tries again and reports it
        }
    }
    return QuickMath(e, **slot, out);
}

std::string CallText(script::Engine& e, const Call& c, size_t k) {
    std::shared_ptr<StringPlan>* slot = SlotOf(c, k, &CallForms::text);
    if (!slot) return e.ProcessString(TextOf(c, k));
    if (!*slot) *slot = StringPlanOf(e, TextOf(c, k));
    const StringPlan& plan = **slot;
    return ProcessPlanned(e, plan);
}

std::string_view CallTextView(script::Engine& e, const Call& c, std::string& scratch, size_t k) {
    std::shared_ptr<StringPlan>* slot = SlotOf(c, k, &CallForms::text);
    if (!slot) [[unlikely]]
        return ProcessText(e, TextOf(c, k), scratch);
    if (!*slot) [[unlikely]] MakeTextForm(e, c, k, *slot);
    return ProcessView(e, **slot, scratch);
}

}  // namespace kl
