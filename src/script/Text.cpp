#include "script/Text.h"

#include "script/Limits.h"

#include <algorithm>
#include <cstring>
#include <utf8proc.h>

#include "formats/text/Utf8.h"

namespace kl {

namespace {

constexpr size_t npos = std::string_view::npos;

inline bool isInvalidByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

inline char32_t foldChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (isInvalidByte(c)) return c;  // an invalid byte stays itself
    return char32_t(utf8proc_tolower(utf8proc_int32_t(utf8proc_toupper(utf8proc_int32_t(c)))));
}

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool isAsciiLetter(unsigned char c) { return ((c | 32) >= 'a' && (c | 32) <= 'z'); }

bool isAscii(std::string_view s) {
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) & 0x80) return false;
    return true;
}

// Byte offset reached after n characters from byte `from` (s.size() at most).
inline size_t advance(std::string_view s, size_t from, int64_t n) {
    if (n <= 0) return from;
    std::string_view rest = s.substr(from);
    // Over ASCII bytes a character is a byte.
    if (isAscii(rest.substr(0, size_t(std::min<uint64_t>(uint64_t(n), rest.size())))))
        return from + size_t(std::min<uint64_t>(uint64_t(n), rest.size()));
    return from + utf8::Offset(rest, size_t(n));
}

// Applies a code point mapping to every character; ASCII through asciiMap.
template <typename AsciiMap, typename Map>
std::string mapChars(std::string_view s, AsciiMap asciiMap, Map map) {
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out) c = char(asciiMap(static_cast<unsigned char>(c)));
        return out;
    }
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += char(asciiMap(b));
            ++i;
            continue;
        }
        size_t n = utf8::CharLen(s, i);
        char32_t c = utf8::Decode(s, i);
        utf8::Append(out, isInvalidByte(c) ? c : map(c));
        i += n;
    }
    return out;
}

// A case-insensitive search for one text in another, prepared once so that
// repeated searches (fields, replace all) decide their method once. Every
// method costs time linear in the text searched, whatever the two texts are:
// a find of a few bytes is tried at each place (a handful of comparisons a
// byte); a longer one is found with Knuth-Morris-Pratt, which looks at each
// character of the text at most twice. (The standard library's Boyer-Moore
// prepares a find in time quadratic in its length, and Horspool's method
// searches in quadratic time: neither serves a find of megabytes.)
class Finder {
public:
    struct Hit {
        size_t pos = npos;  // byte offset of the match
        size_t len = 0;     // its length in bytes (may differ from find's)
    };

    Finder(std::string_view s, std::string_view find) : s_(s), find_(find) {
        if (find.empty()) {
            mode_ = Mode::Never;
        } else if (isAscii(find)) {
            bool letters = false;
            for (unsigned char c : find) letters |= isAsciiLetter(c);
            // Folding maps letters to letters only, so a find without letters
            // matches exactly; ASCII never occurs inside a multibyte character.
            mode_ = !letters ? Mode::Exact : isAscii(s) ? Mode::AsciiNoCase : Mode::General;
        } else {
            mode_ = Mode::General;
        }
        if (mode_ == Mode::General) {
            for (size_t i = 0; i < find.size(); i += utf8::CharLen(find, i))
                folded_.push_back(foldChar(utf8::Decode(find, i)));
        }
        // A find of more characters than the text has bytes is found nowhere
        // (bytes, when they are compared byte for byte).
        if (mode_ == Mode::General ? folded_.size() > s.size() : find.size() > s.size()) mode_ = Mode::Never;
        if ((mode_ == Mode::Exact || mode_ == Mode::AsciiNoCase) && find.size() > kShort) {
            for (unsigned char c : find) lowered_.push_back(char32_t(mode_ == Mode::Exact ? c : asciiLower(c)));
            Prepare(lowered_);
        }
        if (mode_ == Mode::General && folded_.size() > kShort) Prepare(folded_);
    }

    // The first match at or after byte `from` (a character boundary).
    Hit next(size_t from) const {
        if (from > s_.size()) return {};
        switch (mode_) {
            case Mode::Never: return {};
            case Mode::Exact: {
                if (!fail_.empty()) return Scan(from, lowered_, [](std::string_view s, size_t i, size_t& len) {
                    len = 1;
                    return char32_t(static_cast<unsigned char>(s[i]));
                });
                size_t p = s_.find(find_, from);
                return p == npos ? Hit{} : Hit{p, find_.size()};
            }
            case Mode::AsciiNoCase: {
                size_t m = find_.size();
                if (!fail_.empty()) return Scan(from, lowered_, [](std::string_view s, size_t i, size_t& len) {
                    len = 1;
                    return char32_t(asciiLower(s[i]));
                });
                unsigned char f0 = asciiLower(find_[0]);
                for (size_t i = from; i + m <= s_.size(); ++i) {
                    if (asciiLower(s_[i]) != f0) continue;
                    size_t k = 1;
                    while (k < m && asciiLower(s_[i + k]) == asciiLower(find_[k])) ++k;
                    if (k == m) return {i, m};
                }
                return {};
            }
            case Mode::General:
                if (!fail_.empty()) return Scan(from, folded_, [](std::string_view s, size_t i, size_t& len) {
                    len = utf8::CharLen(s, i);
                    return foldChar(utf8::Decode(s, i));
                });
                for (size_t i = from; i < s_.size(); i += utf8::CharLen(s_, i)) {
                    size_t j = i, k = 0;
                    while (k < folded_.size() && j < s_.size() && foldChar(utf8::Decode(s_, j)) == folded_[k]) {
                        j += utf8::CharLen(s_, j);
                        ++k;
                    }
                    if (k == folded_.size()) return {i, j - i};
                }
                return {};
        }
        return {};
    }

private:
    enum class Mode { Never, Exact, AsciiNoCase, General };
    // Finds of up to this many bytes or characters are tried at each place.
    static constexpr size_t kShort = 8;

    // The Knuth-Morris-Pratt table of pattern: fail_[k] is the length of the
    // longest proper prefix of pattern[0..k] that is also its suffix.
    void Prepare(const std::vector<char32_t>& pattern) {
        fail_.assign(pattern.size(), 0);
        for (size_t k = 1, q = 0; k < pattern.size(); ++k) {
            while (q > 0 && pattern[k] != pattern[q]) q = fail_[q - 1];
            if (pattern[k] == pattern[q]) ++q;
            fail_[k] = uint32_t(q);
        }
    }

    // Knuth-Morris-Pratt over the characters of the text from byte `from`,
    // each read by unit (its folded value and its length in bytes). The
    // match's first byte is followed by a second reader that trails the
    // first by the characters matched so far: it only ever moves forward.
    template <typename Unit>
    Hit Scan(size_t from, const std::vector<char32_t>& pattern, Unit unit) const {
        size_t q = 0;                   // characters of pattern matched
        size_t start = from;            // byte where the matched characters begin
        size_t startChar = 0, at = 0;   // character counts of start and of the reader
        size_t len = 0;
        for (size_t i = from; i < s_.size(); i += len, ++at) {
            const char32_t c = unit(s_, i, len);
            while (q > 0 && c != pattern[q]) q = fail_[q - 1];
            if (c == pattern[q]) ++q;
            // The match so far begins at character at + 1 - q.
            for (; startChar + q < at + 1; ++startChar) {
                size_t n = 0;
                unit(s_, start, n);
                start += n;
            }
            if (q == pattern.size()) return {start, i + len - start};
        }
        return {};
    }

    std::string_view s_, find_;
    Mode mode_ = Mode::Never;
    std::vector<char32_t> folded_, lowered_;  // find as compared: folded characters, or bytes
    std::vector<uint32_t> fail_;
};

bool isLetter(char32_t c) {
    auto cat = utf8proc_category(utf8proc_int32_t(c));
    return cat >= UTF8PROC_CATEGORY_LU && cat <= UTF8PROC_CATEGORY_LO;
}

bool isDigit(char32_t c) {
    auto cat = utf8proc_category(utf8proc_int32_t(c));
    return cat >= UTF8PROC_CATEGORY_ND && cat <= UTF8PROC_CATEGORY_NO;
}

}  // namespace

// ---- case ----

std::string Fold(std::string_view s) {
    return mapChars(s, asciiLower, foldChar);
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
            if (x != y && ((x | 32) != (y | 32) || !isAsciiLetter(x))) return false;
        }
        if (ascii) return true;
    } else if (isAscii(a) && isAscii(b)) {
        return false;  // ASCII folds byte for byte: different lengths never match
    }
    return Fold(a) == Fold(b);
}

bool StartsWithNoCase(std::string_view a, std::string_view prefix) {
    // Fast paths for an ASCII prefix: against ASCII bytes it compares byte
    // for byte; a text of fewer bytes has fewer characters than the prefix
    // (every character is a byte or more, and folds to one character).
    if (isAscii(prefix)) {
        if (prefix.size() > a.size()) return false;
        if (isAscii(a.substr(0, prefix.size()))) return EqualsNoCase(a.substr(0, prefix.size()), prefix);
    }
    size_t n = utf8::Length(prefix);
    size_t off = utf8::Offset(a, n);
    if (utf8::Length(a.substr(0, off)) < n) return false;
    return EqualsNoCase(a.substr(0, off), prefix);
}

std::string Uppercase(std::string_view s) {
    return mapChars(
        s, [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; },
        [](char32_t c) { return char32_t(utf8proc_toupper(utf8proc_int32_t(c))); });
}

std::string Lowercase(std::string_view s) {
    return mapChars(s, asciiLower, [](char32_t c) { return char32_t(utf8proc_tolower(utf8proc_int32_t(c))); });
}

std::string Titlecase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool inWord = false;  // the previous character continues a word
    for (size_t i = 0; i < s.size(); i += utf8::CharLen(s, i)) {
        char32_t c = utf8::Decode(s, i);
        if (isInvalidByte(c)) {
            utf8::Append(out, c);
            inWord = false;
            continue;
        }
        bool letter = isLetter(c);
        // The rest of each word is lowered, not left as it was.
        if (letter) c = char32_t(inWord ? utf8proc_tolower(utf8proc_int32_t(c)) : utf8proc_totitle(utf8proc_int32_t(c)));
        utf8::Append(out, c);
        inWord = letter || isDigit(c) || c == '\'' || c == 0x2019;
    }
    return out;
}

// ---- characters and positions ----

int64_t Len(std::string_view s) {
    if (isAscii(s)) return int64_t(s.size());  // a byte a character
    return int64_t(utf8::Length(s));
}

std::string Mid(std::string_view s, int64_t start) {
    if (start < 1) start = 1;  // a start below 1 is read as the first character
    size_t b = advance(s, 0, start - 1);
    return std::string(s.substr(b));
}

std::string Mid(std::string_view s, int64_t start, int64_t length) {
    if (length <= 0) return {};
    if (start < 1) start = 1;  // a start below 1 is read as the first character
    size_t b = advance(s, 0, start - 1);
    size_t e = advance(s, b, length);
    return std::string(s.substr(b, e - b));
}

std::string Left(std::string_view s, int64_t n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, advance(s, 0, n)));
}

std::string Right(std::string_view s, int64_t n) {
    if (n <= 0) return {};
    if (isAscii(s)) return std::string(s.substr(s.size() - std::min(s.size(), size_t(n))));
    int64_t total = Len(s);
    if (n >= total) return std::string(s);
    return std::string(s.substr(advance(s, 0, total - n)));
}

int64_t Asc(std::string_view s) {
    if (s.empty()) return 0;
    char32_t c = utf8::Decode(s, 0);
    return isInvalidByte(c) ? int64_t(c - 0xDC00) : int64_t(c);
}

std::string Chr(int64_t code) {
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    std::string out;
    utf8::Append(out, char32_t(code));
    return out;
}

// ---- searching ----

int64_t InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int64_t InStr(int64_t start, std::string_view s, std::string_view find) {
    if (start < 1) start = 1;  // a start below 1 searches from the first character
    size_t from = advance(s, 0, start - 1);
    if (from >= s.size()) return 0;
    Finder::Hit h = Finder(s, find).next(from);
    if (h.pos == npos) return 0;
    return start + int64_t(utf8::Length(s.substr(from, h.pos - from)));
}

int64_t InStrB(std::string_view s, std::string_view find) {
    if (find.empty()) return 0;
    size_t p = s.find(find);
    return p == npos ? 0 : int64_t(p) + 1;
}

// ---- fields ----

std::string NthField(std::string_view s, std::string_view sep, int64_t n) {
    if (n < 1 || s.empty()) return {};
    Finder finder(s, sep);
    size_t from = 0;
    for (int64_t k = 1;; ++k) {
        Finder::Hit h = finder.next(from);
        if (k == n) return std::string(h.pos == npos ? s.substr(from) : s.substr(from, h.pos - from));
        if (h.pos == npos) return {};
        from = h.pos + h.len;
    }
}

int64_t CountFields(std::string_view s, std::string_view sep) {
    if (s.empty()) return 0;
    Finder finder(s, sep);
    int64_t count = 1;
    for (Finder::Hit h = finder.next(0); h.pos != npos; h = finder.next(h.pos + h.len)) ++count;
    return count;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    Finder finder(s, sep);
    size_t from = 0;
    for (Finder::Hit h = finder.next(0); h.pos != npos; h = finder.next(from)) {
        out.emplace_back(s.substr(from, h.pos - from));
        from = h.pos + h.len;
    }
    out.emplace_back(s.substr(from));
    return out;
}

// ---- white space ----

bool IsWhiteSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

namespace {
// Byte offset of the first character that is not white space (s.size() if none).
size_t firstNonSpace(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = s[i];
        if (b < 0x80) {
            if (!IsWhiteSpace(b)) break;
            ++i;
            continue;
        }
        if (!IsWhiteSpace(utf8::Decode(s, i))) break;
        i += utf8::CharLen(s, i);
    }
    return i;
}

// Byte offset just after the last character that is not white space (0 if none).
size_t endOfNonSpace(std::string_view s, size_t from) {
    size_t i = s.size();
    // Trailing ASCII is read backwards; anything else by a forward walk.
    while (i > from && static_cast<unsigned char>(s[i - 1]) < 0x80 && IsWhiteSpace(char32_t(s[i - 1]))) --i;
    if (i == from || static_cast<unsigned char>(s[i - 1]) < 0x80) return i;
    size_t end = from;
    for (size_t k = from; k < s.size(); k += utf8::CharLen(s, k))
        if (!IsWhiteSpace(utf8::Decode(s, k))) end = k + utf8::CharLen(s, k);
    return end;
}
}  // namespace

std::string_view TrimView(std::string_view s) {
    size_t b = firstNonSpace(s);
    return s.substr(b, endOfNonSpace(s, b) - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string LTrim(std::string_view s) { return std::string(s.substr(firstNonSpace(s))); }

std::string RTrim(std::string_view s) { return std::string(s.substr(0, endOfNonSpace(s, 0))); }

// ---- replacing ----

std::string Replace(std::string_view s, std::string_view find, std::string_view replacement) {
    Finder::Hit h = Finder(s, find).next(0);
    if (h.pos == npos) return std::string(s);
    std::string out;
    out.reserve(s.size() + replacement.size());
    out.append(s.substr(0, h.pos)).append(replacement).append(s.substr(h.pos + h.len));
    return out;
}

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement) {
    Finder finder(s, find);
    std::string out;
    size_t from = 0;
    for (Finder::Hit h = finder.next(0); h.pos != npos; h = finder.next(from)) {
        // Stopped at the bound of one text before it is passed, not after.
        CheckTextSize(out.size() + (h.pos - from) + replacement.size());
        out.append(s.substr(from, h.pos - from)).append(replacement);
        from = h.pos + h.len;
    }
    out.append(s.substr(from));
    return out;
}

}  // namespace kl
