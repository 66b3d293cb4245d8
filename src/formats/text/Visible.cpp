#include "formats/text/Visible.h"

#include <cstdio>  // stderr

#include "formats/text/Utf8.h"

namespace kl::utf8 {

namespace {
bool IsBidiOrSeparator(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// "\x1b" for a byte, "\u200f" for a code point.
void AppendEscape(std::string& out, char kind, unsigned value) {
    static const char kHex[] = "0123456789abcdef";
    out += '\\';
    out += kind;
    for (int shift = kind == 'x' ? 4 : 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// Appends the character of s at i, made visible; returns its length.
size_t AppendVisible(std::string& out, std::string_view s, size_t i) {
    const size_t n = CharLen(s, i);
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1) {
        if (c < 0x20 || c >= 0x7F) AppendEscape(out, 'x', c);
        else out += char(c);
        return 1;
    }
    const char32_t cp = Decode(s, i);
    if (cp < 0xA0) AppendEscape(out, 'x', unsigned(cp));  // a C1 control
    else if (IsBidiOrSeparator(cp)) AppendEscape(out, 'u', unsigned(cp));
    else out.append(s.substr(i, n));
    return n;
}
}  // namespace

std::string Visible(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) i += AppendVisible(out, s, i);
    return out;
}

std::string VisibleElided(std::string_view s, size_t maxChars) {
    if (Length(s) <= maxChars) return Visible(s);
    const size_t head = Offset(s, maxChars / 2);
    // The tail: the last maxChars / 2 characters, counted from the end.
    size_t tail = s.size(), kept = 0;
    while (tail > head && kept < maxChars - maxChars / 2) {
        size_t start = tail - 1;
        // Step back over continuation bytes to the start of a character that ends at tail.
        while (start > head && tail - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        if (start + CharLen(s, start) != tail) start = tail - 1;  // an invalid byte is a character of its own
        tail = start;
        ++kept;
    }
    return Visible(s.substr(0, head)) + "\u2026" + Visible(s.substr(tail));
}

}  // namespace kl::utf8

namespace kl {
std::string NoteLine(std::string_view text) { return "kestrelite: " + utf8::Visible(text) + "\n"; }

void WriteNote(std::string_view text) {
    const std::string line = NoteLine(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace kl
