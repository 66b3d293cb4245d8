/*
 * Converts scripts between their stored bytes and a readable notation, one line at a time.
 * ScriptToText cuts at carriage returns and passes each line to LineToText; TextToScript cuts at
 * line breaks and passes each line to TextToLine. Both directions classify a line by its keyword
 * through KindOf, because the separator of a LETN, LETS or IFL line is written as ordinary text.
 * The two directions must change together: whatever LineToText leaves unescaped, TextToLine has to
 * read back as the same bytes.
 */
#include "formats/datafile/ScriptText.h"

#include <cctype>

#include "formats/text/Utf8.h"

namespace kl {

namespace {

enum class LineKind { Other, Let, Ifl };

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::toupper is undefined for a negative value other than EOF, which a
    // plain char from 0x80 up can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

LineKind KindOf(std::string_view keyword) {
    if (SameNoCase(keyword, "LETN") || SameNoCase(keyword, "LETS")) return LineKind::Let;
    if (SameNoCase(keyword, "IFL")) return LineKind::Ifl;
    return LineKind::Other;
}

const char kHex[] = "0123456789ABCDEF";

void Hex(std::string& out, unsigned char c) {
    out += "{x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
    out += '}';
}

void LineToText(std::string_view line, std::string& out) {
    // With no blank the whole line is the keyword, so LETN directly followed by Chr(30) is of kind
    // Other and that byte becomes {RS}.
    const LineKind kind = KindOf(line.substr(0, line.find(' ')));
    const char sepChar = kind == LineKind::Let ? '\x1e' : kind == LineKind::Ifl ? '\x1d' : '\0';
    const size_t sep = sepChar ? line.find(sepChar) : std::string_view::npos;
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Only the first separator is special, so a literal "=" or THEN after it stays plain.
        // Without a separator the whole line counts as before it; otherwise TextToLine would take
        // the literal for one.
        const bool beforeSep = sep == std::string_view::npos || i < sep;
        if (i == sep) out += kind == LineKind::Let ? " = " : " THEN ";
        else if (c == '{') out += "{{";
        else if (c == '|') out += "{|}";
        else if (c == '=' && kind == LineKind::Let && beforeSep) out += "{=}";
        else if (c == 'T' && kind == LineKind::Ifl && beforeSep && line.substr(i, 4) == "THEN") out += "{x54}";
        else if (c == 0x1f) out += " | ";
        else if (c == 0x1e) out += "{RS}";
        else if (c == 0x1d) out += "{GS}";
        else if (c == '\n') out += "{LF}";
        else if ((c < 0x20 && c != '\t') || c == 0x7f) Hex(out, c);
        else if (c >= 0x80) {
            const size_t n = utf8::CharLen(line, i);
            // Length 1 for a byte from 0x80 up means it starts no whole character, so it goes out
            // as hex.
            if (n == 1) Hex(out, c);
            else out += line.substr(i, n);
            i += n;
            continue;
        } else out += char(c);
        ++i;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An escape at text[i] ('{'): its byte and its length, or length 0 when the
// text there is no escape (a lone '{' then stands for itself).
size_t Escape(std::string_view t, size_t i, char& byte) {
    auto at = [&](std::string_view e) { return t.substr(i, e.size()) == e; };
    if (at("{{")) { byte = '{'; return 2; }
    if (at("{|}")) { byte = '|'; return 3; }
    if (at("{=}")) { byte = '='; return 3; }
    if (at("{US}")) { byte = '\x1f'; return 4; }
    if (at("{RS}")) { byte = '\x1e'; return 4; }
    if (at("{GS}")) { byte = '\x1d'; return 4; }
    if (at("{LF}")) { byte = '\n'; return 4; }
    // For {x54} the digits give 5 * 16 + 4 = 84, the letter T. Bad digits or a missing brace fall
    // through to length 0.
    if (at("{x") && i + 4 < t.size() && t[i + 4] == '}') {
        int hi = HexValue(t[i + 2]), lo = HexValue(t[i + 3]);
        if (hi >= 0 && lo >= 0) {
            byte = char(hi * 16 + lo);
            return 5;
        }
    }
    return 0;
}

void TextToLine(std::string_view t, std::string& out) {
    bool keywordKnown = false;
    LineKind kind = LineKind::Other;
    bool sepDone = false;
    const size_t lineStart = out.size();
    auto isThen = [&](size_t j) { return t.substr(j, 4) == "THEN" && (j + 4 == t.size() || t[j + 4] == ' '); };
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == ' ') {
            const bool special = keywordKnown && !sepDone;
            // Drops just the one blank that touches the bar. Of two blanks before it, the first is
            // copied, as it belongs to the script.
            if (i + 1 < t.size() && t[i + 1] == '|') { ++i; continue; }  // part of " | "
            if (special && kind == LineKind::Let && i + 1 < t.size() && t[i + 1] == '=') { ++i; continue; }
            if (special && kind == LineKind::Ifl && isThen(i + 1)) {
                out += '\x1d';
                sepDone = true;
                // Steps over the blank and the four letters of THEN; the blank after it is
                // optional, since THEN may end the line.
                i += 5;
                if (i < t.size() && t[i] == ' ') ++i;
                continue;
            }
            if (!keywordKnown) {
                keywordKnown = true;
                // The keyword is taken from the bytes already decoded for this line, before its
                // first blank is added. lineStart keeps earlier lines in out from counting.
                kind = KindOf(std::string_view(out).substr(lineStart));
            }
            out += ' ';
            ++i;
        } else if (c == '|') {
            out += '\x1f';
            ++i;
            if (i < t.size() && t[i] == ' ') ++i;
        } else if (c == '=' && keywordKnown && kind == LineKind::Let && !sepDone) {
            out += '\x1e';
            sepDone = true;
            ++i;
            if (i < t.size() && t[i] == ' ') ++i;
        } else if (c == '{') {
            char b;
            size_t n = Escape(t, i, b);
            out += n ? b : '{';
            i += n ? n : 1;
        } else {
            out += c;
            ++i;
        }
    }
}

}  // namespace

std::string ScriptToText(std::string_view stored) {
    std::string out;
    size_t start = 0;
    while (true) {
        size_t end = stored.find('\r', start);
        LineToText(stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), out);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string TextToScript(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        TextToLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), out);
        if (end == std::string_view::npos) break;
        out += '\r';
        // CR LF counts as one line end, a lone CR or LF as one too. A line feed inside a stored
        // line survives because it is written as {LF}.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

}  // namespace kl
