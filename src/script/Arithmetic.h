// The arithmetic of the four operators of a numeric expression, written
// once: every way of evaluating an expression (the fold of Math, the quick
// fold, a held LETN line) computes an operator through Arithmetic. Dividing
// by zero is the caller's to report: Math reports "Division by zero.", the
// quick ways leave such a division to Math.
#pragma once

#include "base/Compiler.h"

namespace kl {

// x op y for op '+', '-', '*' or '/'; x alone for op 0 (a held line that
// is one operand).
KL_ALWAYS_INLINE constexpr double Arithmetic(char op, double x, double y) {
    return op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : op == '/' ? x / y : x;
}

}  // namespace kl
