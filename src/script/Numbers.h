// The number texts of the script language, implemented once, here.
//
// Val(s): the number at the start of s, 0 when there is none. Leading blanks
//   and tabs are skipped; then an optional sign, digits with an optional
//   decimal point, and an optional exponent (e or E, optional sign, digits).
//   "&h", "&o" and "&b" introduce hexadecimal, octal and binary whole numbers.
//   Anything after the number is ignored: Val("12abc") = 12, Val("abc") = 0.
// IsNumeric(s): s, apart from leading and trailing blanks, is exactly an
//   optional sign, digits with an optional decimal point (at least one digit
//   in all), and an optional exponent.
// Str(v): a whole number of magnitude below 1e18 gives its digits exactly
//   (with "-" when negative, never "-0"); any other value gives up to 15
//   significant digits without trailing zeros ("0.3" for 0.1 + 0.2, "2.5",
//   "1.23456789012346e+20"), so that a text round trip keeps 15 digits.
// FormatMinusHash(v): Format(v, "-#"): the rounded whole number's digits,
//   "-" in front when negative; 0 gives "0".
#pragma once

#include <string>
#include <cstdint>
#include <limits>
#include <string_view>

namespace kl {

double Val(std::string_view s);
bool IsNumeric(std::string_view s);
std::string Str(double v);
std::string FormatMinusHash(double v);
// Truncation toward zero to an int, saturating at the int range (NaN gives 0).
// Every script number that becomes a coordinate, a size, a count, an index or
// a time goes through this (or TruncToInt64): a bare cast of an out-of-range
// double is undefined behaviour.
inline int TruncToInt(double v) {
    if (v != v) return 0;  // NaN
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}
// The same at the 64-bit range, for times in ticks.
int64_t TruncToInt64(double v);

}  // namespace kl
