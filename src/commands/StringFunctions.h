// The pieces of GetStringVariable shared by its files: the texts cut from a
// function operand, the built-in table, and the report for an operand that
// nothing recognises.
#pragma once

#include <string>
#include <vector>

namespace kl {

class GameWindow;

namespace StringFunctions {

// The texts of a (trimmed) function operand.
struct Call {
    std::string operand;   // the trimmed operand
    bool hasParen = false; // it contains "("
    std::string callText;  // after its first "(" to the end; the whole operand without "("
    std::string argText;   // callText without its last character (normally the ")")
    std::vector<std::string> args;  // argText cut by BreakUpByComma (list functions)
};

// The arguments of a list function, evaluated on demand. An argument that the
// call does not give reads as empty (0 or the empty text) and nothing beyond
// the given ones is evaluated; once the game has stopped nothing more is.
class Arguments {
public:
    Arguments(GameWindow& w, const Call& call) : w_(w), args_(call.args) {}
    size_t count() const { return args_.size(); }
    std::string text(size_t k);  // argument k (from 1) as a string expression
    double number(size_t k);     // argument k as a numeric expression
    int whole(size_t k);         // the number truncated toward zero

private:
    GameWindow& w_;
    const std::vector<std::string>& args_;
};

// A built-in string function.
struct Builtin {
    const char* name;
    bool wholeOperand;  // the name must equal the whole operand (else a prefix)
    std::string (*run)(GameWindow& w, const Call& call);
};
// The first built-in that the operand matches, in recognition order; null if none.
const Builtin* FindBuiltin(const std::string& operand);

}  // namespace StringFunctions

// What GetStringVariable finds out about an operand text once; the variable
// test still runs every time, since variables come and go.
struct StringOperand {
    std::string folded;  // the trimmed operand as a variable key
    const StringFunctions::Builtin* builtin = nullptr;
    StringFunctions::Call call;
    std::string base;  // before the first "(": the name of a user function
    size_t Bytes() const;
};
StringOperand MakeStringOperand(std::string_view operand);

namespace StringFunctions {

// The answer for an operand that no rule recognises: "Unknown string
// function." for a call, the wrong-type report for a name without "$", and
// silently the empty text for an unassigned string variable.
std::string NotRecognised(GameWindow& w, const std::string& operand);

}  // namespace StringFunctions
}  // namespace kl
