/*
 * Reads and writes UTF-8 so that no byte string is ever rejected: a byte that belongs to no valid
 * character is a character of its own, with a code point from 0xDC80 to 0xDCFF. Decode makes that
 * judgement and CharLen relies on it, so the two agree on where characters end. Length, Offset and
 * ToMacRoman step through text by CharLen, and Append turns such a code point back into its byte,
 * so decoding and appending a text restores it exactly.
 */
#include "formats/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace kl::utf8 {

// i must be below s.size(). The result is at least 1, so loops that step by it always move on.
size_t CharLen(std::string_view s, size_t i) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n <= 1) return 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    // Overlong, surrogate and out-of-range forms decode as invalid bytes.
    char32_t cp = Decode(s, i);
    // Only an invalid byte decodes to this range. C0 80 has the form of two bytes but is overlong:
    // Decode gives 0xDCC0, and the length is 1.
    if (cp >= 0xDC80 && cp <= 0xDCFF) return 1;
    return n;
}

char32_t Decode(std::string_view s, size_t i) {
    unsigned char c = s[i];
    if (c < 0x80) return c;
    auto cont = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    // Checks the bounds as well, so a character cut off at the end of s falls through to the
    // invalid result.
    auto isCont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    char32_t cp;
    if ((c >> 5) == 6 && isCont(1)) {
        cp = (char32_t(c & 0x1F) << 6) | cont(1);
        if (cp >= 0x80) return cp;
    } else if ((c >> 4) == 14 && isCont(1) && isCont(2)) {
        cp = (char32_t(c & 0x0F) << 12) | (cont(1) << 6) | cont(2);
        // Below 0x800 a shorter form exists. Surrogates are refused so that an encoded 0xDCFF
        // cannot be confused with the invalid byte FF. E2 82 AC passes as 0x20AC.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return cp;
    } else if ((c >> 3) == 30 && isCont(1) && isCont(2) && isCont(3)) {
        cp = (char32_t(c & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        if (cp >= 0x10000 && cp <= 0x10FFFF) return cp;
    }
    return 0xDC00 + c;
}

size_t CharStart(std::string_view s, size_t i) {
    auto continuation = [&](size_t k) { return (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (i >= s.size()) return s.size();
    if (!continuation(i)) return i;  // a character never holds such a byte but as its first
    // The nearest byte back that is not a continuation decides: if its character reaches past i,
    // it is the start. In E2 82 AC with i = 2 that is k = 2, and length 3 gives offset 0. After
    // "a", a stray 80 is its own start.
    for (size_t k = 1; k <= 3 && k <= i; ++k)
        if (!continuation(i - k)) return CharLen(s, i - k) > k ? i - k : i;
    return i;
}

size_t Length(std::string_view s) {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        // A run of ASCII, eight bytes at a time: each byte is a character.
        while (i + 8 <= s.size()) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            // The mask tests the top bit of all eight bytes at once, whatever the byte order. A
            // word with any other byte is left to the single step below.
            if (w & 0x8080808080808080ull) break;
            i += 8;
            n += 8;
        }
        // The run may have ended exactly at the end, where s[i] must not be read.
        if (i == s.size()) break;
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : CharLen(s, i);
        ++n;
    }
    return n;
}

size_t Offset(std::string_view s, size_t n) {
    size_t i = 0;
    // Walks from the start, so the cost grows with n.
    while (n > 0 && i < s.size()) {
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : CharLen(s, i);
        --n;
    }
    return i;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
        // Has to come before the three-byte case, which would otherwise take these code points
        // too.
        out += char(cp - 0xDC00);  // an invalid byte travels back as itself
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

namespace {
// Mac OS Roman 0x80..0xFF.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};
}  // namespace

char32_t FromMacRoman(unsigned char c) { return c < 0x80 ? char32_t(c) : char32_t(kMacRomanHigh[c - 0x80]); }

std::string FromMacRoman(std::string_view bytes) {
    std::string out;
    // A lower bound only: bytes from 0x80 up take two or three bytes in UTF-8.
    out.reserve(bytes.size());
    for (unsigned char c : bytes) Append(out, FromMacRoman(c));
    return out;
}

std::string ToMacRoman(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i += CharLen(text, i)) {
        char32_t cp = Decode(text, i);
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        // Stays '?' when the table has no match, which includes each invalid byte, as no entry
        // lies in 0xDC80 to 0xDCFF. 0x00E9 is found at index 14 and becomes 0x8E.
        char found = '?';
        for (int k = 0; k < 128; ++k)
            if (kMacRomanHigh[k] == cp) found = char(0x80 + k);
        out += found;
    }
    return out;
}

}  // namespace kl::utf8
