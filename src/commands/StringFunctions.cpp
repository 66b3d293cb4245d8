// GetStringVariable: an operand of a string expression turned into text, in
// this order: a string variable, a built-in function, a user string function.
#include "app/GameMethods.h"
#include "commands/StringFunctions.h"
#include "presentation/GameWindow.h"
#include "script/Arguments.h"
#include "script/ScriptCache.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

using namespace StringFunctions;

std::string GameWindow::GetStringVariable(const std::string& operand) {
    std::shared_ptr<StringOperand> form = Caches().stringOperands.Get(operand, MakeStringOperand);
    // A string variable hides a built-in or user function of the same name.
    if (const std::string* v = vars->strvars.FindFolded(form->folded)) return *v;
    if (form->builtin) return form->builtin->run(*this, form->call);
    for (size_t i = 1; i < game.Methods.size(); ++i) {
        const auto& m = game.Methods[i];
        if (m && m->ReturnType == 2 && EqualsNoCase(m->Name, form->base))
            return m->RunString(*this, form->call.hasParen ? form->call.callText : std::string());
    }
    return NotRecognised(*this, form->call.operand);
}

StringOperand MakeStringOperand(std::string_view operand) {
    StringOperand s;
    Call& c = s.call;
    c.operand = Trim(operand);
    s.folded = Fold(c.operand);
    s.builtin = FindBuiltin(c.operand);
    s.base = NthField(c.operand, "(", 1);
    size_t p = c.operand.find('(');
    c.hasParen = p != std::string::npos;
    c.callText = c.hasParen ? c.operand.substr(p + 1) : c.operand;
    c.argText = Left(c.callText, Len(c.callText) - 1);
    if (s.builtin) {
        c.args = GameMethods::BreakUpByComma(c.argText).Arguments;
        c.args.erase(c.args.begin());  // the empty placeholder
    }
    return s;
}

size_t StringOperand::Bytes() const {
    size_t n = folded.size() + base.size() + call.operand.size() + call.callText.size() + call.argText.size();
    for (const auto& a : call.args) n += a.size() + sizeof(std::string);
    return n + 5 * sizeof(std::string);
}

namespace StringFunctions {

std::string NotRecognised(GameWindow& w, const std::string& operand) {
    if (operand.find('(') != std::string::npos) {
        GameMethods::ShowError(w.game, w.ScriptLocation, operand, "Unknown string function.");
    } else if (operand.empty() || operand.back() != '$') {
        GameMethods::ShowError(w.game, w.ScriptLocation, w.ScriptLine,
                               "\"" + operand + "\" is wrong type (needs to be a string).");
    }
    // A name ending in "$" is a string variable not assigned yet: empty, no error.
    return {};
}

}  // namespace StringFunctions

std::string GameMethods::GoodStr(double value) {
    // TruncToInt saturates, so a value beyond the 32-bit range never compares equal.
    int i = TruncToInt(value);
    if (double(i) == value) return FormatMinusHash(value);
    return Str(value);
}

}  // namespace kl
