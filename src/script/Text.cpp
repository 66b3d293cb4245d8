#include "script/Text.h"

#include <utf8proc.h>

#include "platform/Utf8.h"

namespace kl {

namespace {
inline char32_t foldChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xDC80 && c <= 0xDCFF) return c;  // an invalid byte stays itself
    return char32_t(utf8proc_tolower(utf8proc_int32_t(utf8proc_toupper(utf8proc_int32_t(c)))));
}
}  // namespace

std::string Fold(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += (b >= 'A' && b <= 'Z') ? char(b + 32) : char(b);
            ++i;
            continue;
        }
        size_t n = utf8::CharLen(s, i);
        utf8::Append(out, foldChar(utf8::Decode(s, i)));
        i += n;
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        bool ascii = true;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if ((x | y) & 0x80) {
                ascii = false;
                break;
            }
            if (x != y && ((x | 32) != (y | 32) || (x | 32) < 'a' || (x | 32) > 'z')) return false;
        }
        if (ascii) return true;
    }
    return Fold(a) == Fold(b);
}

bool StartsWithNoCase(std::string_view a, std::string_view prefix) {
    size_t n = utf8::Length(prefix);
    size_t off = utf8::Offset(a, n);
    if (utf8::Length(a.substr(0, off)) < n) return false;
    return EqualsNoCase(a.substr(0, off), prefix);
}

}  // namespace kl
