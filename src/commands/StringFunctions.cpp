// GetStringVariable: an operand of a string expression turned into text, in
// this order: a string variable, a built-in function, a user string function.
#include "app/GameMethods.h"
#include "commands/StringFunctions.h"
#include "presentation/GameWindow.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

using namespace StringFunctions;

std::string GameWindow::GetStringVariable(const std::string& operand) {
    std::string op = Trim(operand);
    // A string variable hides a built-in or user function of the same name.
    if (const std::string* v = vars->strvars.Find(op)) return *v;
    if (const Builtin* b = FindBuiltin(op)) return b->run(*this, CutCall(op));
    std::string base = NthField(op, "(", 1);
    for (size_t i = 1; i < game.Methods.size(); ++i) {
        const auto& m = game.Methods[i];
        if (m && m->ReturnType == 2 && EqualsNoCase(m->Name, base)) {
            Call call = CutCall(op);
            return m->RunString(*this, call.hasParen ? call.callText : std::string());
        }
    }
    return NotRecognised(*this, op);
}

namespace StringFunctions {

Call CutCall(const std::string& operand) {
    Call c;
    c.operand = operand;
    size_t p = operand.find('(');
    c.hasParen = p != std::string::npos;
    c.callText = c.hasParen ? operand.substr(p + 1) : operand;
    c.argText = Left(c.callText, Len(c.callText) - 1);
    return c;
}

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
