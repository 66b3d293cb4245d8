// The built-in string functions of the command library.
#pragma once

#include <span>
#include <string>

#include "script/Builtin.h"

namespace kl {

namespace StringFunctions {

// The arguments of a list function, evaluated on demand. An argument that the
// call does not give reads as empty (0 or the empty text) and nothing beyond
// the given ones is evaluated; once the game has stopped nothing more is.
class Arguments {
public:
    Arguments(script::Engine& e, const Call& call) : e_(e), call_(call) {}
    size_t count() const { return call_.Count(); }
    std::string text(size_t k);  // argument k (from 1) as a string expression
    // text(k) as CallTextView gives it: valid until a script changes the
    // variable it shows.
    std::string_view view(size_t k, std::string& scratch);
    double number(size_t k);     // argument k as a numeric expression
    int whole(size_t k);         // the number truncated toward zero
    // number(k) where it needs no call (CallMathQuick); false: nothing has
    // been evaluated or changed, and number(k) gives it.
    bool quick(size_t k, double& out);

private:
    script::Engine& e_;
    const Call& call_;
};

// The rows of the string functions in their recognition order.
std::span<const TextRow> Table();

}  // namespace StringFunctions

namespace GameMethods {
// The text of a number for STR$: a whole number within the 32-bit range as
// Format "-#" gives it (its digits, "0" for zero), any other value as Str.
std::string GoodStr(double value);
}  // namespace GameMethods

}  // namespace kl
