/*
 * Turns 1-based character positions into byte offsets through the utf8 helpers, then copies the
 * wanted bytes out of the view. Left and Right are worked out through Mid. InStr and Split share
 * findNoCase, which works in bytes: InStr converts its result back to a character position, while
 * Split cuts at the byte offset directly. NthField and CountFields build the whole field list
 * through Split. No state is kept between calls.
 */
#include "script/TextStandIn.h"

#include "platform/Utf8.h"

namespace kl {

int64_t Len(std::string_view s) { return int64_t(utf8::Length(s)); }
std::string Mid(std::string_view s, int64_t start) {
    if (start < 1) start = 1;
    return std::string(s.substr(utf8::Offset(s, size_t(start - 1))));
}
std::string Mid(std::string_view s, int64_t start, int64_t length) {
    if (start < 1) start = 1;
    if (length <= 0) return {};
    size_t a = utf8::Offset(s, size_t(start - 1));
    std::string_view rest = s.substr(a);
    // The length is measured from the cut, not from the start of s: Mid("abcde", 2, 3) leaves
    // "bcde" and keeps "bcd".
    return std::string(rest.substr(0, utf8::Offset(rest, size_t(length))));
}
std::string Left(std::string_view s, int64_t n) { return Mid(s, 1, n); }
std::string Right(std::string_view s, int64_t n) {
    int64_t len = Len(s);
    if (n <= 0) return {};
    // For "abcde" and n = 2 the start is 5 - 2 + 1 = 4, giving "de".
    return n >= len ? std::string(s) : Mid(s, len - n + 1);
}
int64_t Asc(std::string_view s) { return s.empty() ? 0 : int64_t(utf8::Decode(s, 0)); }

namespace {
// Byte offset of find in s from byte from, case ignored; npos when absent.
size_t findNoCase(std::string_view s, std::string_view find, size_t from) {
    // Without this test, std::string::find would report an empty text as found at from.
    if (find.empty()) return std::string_view::npos;
    std::string fs = Fold(s), ff = Fold(find);
    if (fs.size() == s.size()) return fs.find(ff, from);
    // Folding changed the byte count, so offsets in fs would not fit s; each character start of s
    // is tried instead.
    for (size_t i = from; i < s.size(); i += utf8::CharLen(s, i))
        if (StartsWithNoCase(s.substr(i), find)) return i;
    return std::string_view::npos;
}
}  // namespace

int64_t InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }
int64_t InStr(int64_t start, std::string_view s, std::string_view find) {
    if (start < 1) start = 1;
    size_t off = utf8::Offset(s, size_t(start - 1));
    if (off >= s.size() && !s.empty()) return 0;
    size_t at = findNoCase(s, find, off);
    // In "aéb", "b" is at byte offset 3 with two characters before it, so the position is 3.
    return at == std::string_view::npos ? 0 : int64_t(utf8::Length(s.substr(0, at))) + 1;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) return {std::string(s)};
    size_t from = 0;
    while (true) {
        size_t at = findNoCase(s, sep, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(s.substr(from, at - from));
        from = at + sep.size();
    }
    // The piece after the last separator counts even when empty: "a,b," gives "a", "b" and "".
    out.emplace_back(s.substr(from));
    return out;
}
std::string NthField(std::string_view s, std::string_view sep, int64_t n) {
    if (n < 1) return {};
    auto f = Split(s, sep);
    return size_t(n) <= f.size() ? f[size_t(n - 1)] : std::string();
}
int64_t CountFields(std::string_view s, std::string_view sep) {
    // Split gives one empty field for empty text, so zero needs its own case.
    return s.empty() ? 0 : int64_t(Split(s, sep).size());
}
namespace {
bool ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace
std::string Trim(std::string_view s) {
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}
std::string RTrim(std::string_view s) {
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}
std::string Lowercase(std::string_view s) { return Fold(s); }

}  // namespace kl
