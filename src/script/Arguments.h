// Cutting argument texts: the units of a command (separated by Chr(31)) and
// the comma-separated argument list of a function call; and the test that
// tells a string expression from a numeric one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kl {

// Arguments[0] is an empty placeholder; the arguments are 1..Count().
struct ArgumentSet {
    std::vector<std::string> Arguments = std::vector<std::string>(1);
    size_t Count() const { return Arguments.size() - 1; }
    // Argument k (from 1), or the empty text past the last one: a missing
    // argument reads as empty and nothing is read past the given ones.
    const std::string& Arg(size_t k) const {
        static const std::string kNone;
        return k >= 1 && k < Arguments.size() ? Arguments[k] : kNone;
    }
};

namespace GameMethods {

// Split at every Chr(31), untrimmed; the empty text gives one empty unit.
ArgumentSet BreakUpByUnit(std::string_view text);
// The arguments of a function call: commas inside quotes or nested
// parentheses stay in their argument; a call's closing parenthesis is dropped
// from the last argument when the text carries one.
ArgumentSet BreakUpByComma(std::string_view text);
// The same arguments as parts of text (no copies).
std::vector<std::string_view> CommaPieces(std::string_view text);

}  // namespace GameMethods

// A text is a string expression when its part before the first "(" holds a
// "$" or a double quote: LEN(A$) is numeric, MID$(A$, 2, 1) is a string.
bool IsStringExpression(std::string_view text);

}  // namespace kl
