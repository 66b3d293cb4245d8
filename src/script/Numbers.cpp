/*
 * Converts between script text and doubles in both directions, keeping no state. Val and IsNumeric
 * share the scanner numberLength, so they agree on what a decimal number is: Val takes the prefix
 * it finds, while IsNumeric wants it to cover the whole trimmed text. The "&" forms are handled in
 * Val alone, so IsNumeric("&hFF") is false although Val gives 255.
 */
#include "script/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace kl {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at s[0..] (sign, digits, point, exponent); 0 if none.
size_t numberLength(std::string_view s, bool& anyDigit) {
    size_t i = 0;
    anyDigit = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && isDigit(s[i])) ++i, anyDigit = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, anyDigit = true;
    }
    // A sign or point alone, as in "-.", is no number.
    if (!anyDigit) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is scanned ahead with j and taken only if a digit follows: "2e+" has length
        // 1, so Val gives 2 and IsNumeric false.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}
}  // namespace

double Val(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    s.remove_prefix(i);
    if (s.size() >= 2 && s[0] == '&') {
        int base = (s[1] == 'h' || s[1] == 'H') ? 16 : (s[1] == 'o' || s[1] == 'O') ? 8 : (s[1] == 'b' || s[1] == 'B') ? 2 : 0;
        if (base) {
            double v = 0;
            for (size_t k = 2; k < s.size(); ++k) {
                char c = s[k];
                // 99 is above every base, so any other character ends the number; "&b102" stops at
                // the 2 and gives 2.
                int d = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
                if (d >= base) break;
                v = v * base + d;
            }
            return v;
        }
    }
    bool any;
    size_t n = numberLength(s, any);
    if (n == 0) return 0;
    // strtod needs a terminated string, and would read more than the scanner allows: "0x10" is cut
    // to "0" here.
    std::string text(s.substr(0, n));
    return std::strtod(text.c_str(), nullptr);
}

bool IsNumeric(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    bool any;
    size_t n = numberLength(s, any);
    return n > 0 && n == s.size();
}

std::string Str(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[40];
    if (v == std::trunc(v) && std::fabs(v) < 1e18) {
        if (v == 0) return "0";
        return std::to_string(static_cast<long long>(v));  // exact: |v| < 1e18 < 2^63
    }
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string FormatMinusHash(double v) {
    if (!std::isfinite(v)) return Str(v);
    double r = std::round(v);
    if (r == 0) return "0";
    if (std::fabs(r) < 1e18) return std::to_string(static_cast<long long>(r));
    // The largest double has 309 digits, so sign and terminator fit too.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

int64_t TruncToInt64(double v) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double; every double below it converts.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(v);
}

}  // namespace kl
