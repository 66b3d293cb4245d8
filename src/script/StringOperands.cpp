// GetStringVariable: an operand of a string expression turned into text, in
// this order: a string variable, a built-in function, a user string function.
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Method.h"
#include "script/ScriptCache.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

StringOperand MakeStringOperand(script::Engine& e, std::string_view operand) {
    StringOperand s;
    Call& c = s.call;
    c.operand = Trim(operand);
    s.folded = Fold(c.operand);
    s.str = &SlotOf(e, e.vars->strvars, s.folded);
    s.builtin = e.FindText(c.operand);
    s.base = NthField(c.operand, "(", 1);
    size_t p = c.operand.find('(');
    c.hasParen = p != std::string::npos;
    s.callText = c.hasParen ? c.operand.substr(p + 1) : c.operand;
    c.argText = Left(s.callText, Len(s.callText) - 1);
    if (s.builtin) c.args = GameMethods::BreakUpByComma(c.argText).Arguments;
    return s;
}

// The answer for an operand that no rule recognises: "Unknown string
// function." for a call, the wrong-type report for a name without "$", and
// silently the empty text for an unassigned string variable.
std::string NotRecognised(script::Engine& e, const std::string& operand) {
    if (operand.find('(') != std::string::npos) {
        e.Error(operand, "Unknown string function.");
    } else if (operand.empty() || operand.back() != '$') {
        e.Error(e.ScriptLine, "\"" + operand + "\" is wrong type (needs to be a string).");
    }
    return {};
}

}  // namespace

std::shared_ptr<StringOperand> StringOperandOf(script::Engine& e, const std::string& operand) {
    return FormOf(e, e.Caches().stringOperands, operand, [&](std::string_view t) { return MakeStringOperand(e, t); });
}

std::string StringOfOperand(script::Engine& e, const StringOperand& form) {
    // A string variable hides a built-in or user function of the same name.
    if (form.str->exists) return form.str->value;
    if (form.builtin) return form.builtin->run(e, form.call);
    for (size_t i = 1; i < e.Methods().size(); ++i) {
        const auto& m = e.Methods()[i];
        if (m && m->ReturnType == 2 && EqualsNoCase(m->Name, form.base))
            return m->RunString(e, form.call.hasParen ? form.callText : std::string());
    }
    return NotRecognised(e, form.call.operand);
}

std::string script::Engine::GetStringVariable(const std::string& operand) {
    std::shared_ptr<StringOperand> form = StringOperandOf(*this, operand);
    return StringOfOperand(*this, *form);
}

size_t StringOperand::Bytes() const {
    size_t n = folded.size() + base.size() + call.operand.size() + callText.size() + call.argText.size();
    for (const auto& a : call.args) n += a.size() + sizeof(std::string);
    return n + 5 * sizeof(std::string);
}

}  // namespace kl
