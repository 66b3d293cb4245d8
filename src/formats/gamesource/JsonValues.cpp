/*
 * Turns stored values into JSON and back: byte strings, colours and style runs. BytesToJson writes
 * valid UTF-8 as plain text and other bytes through Base64Json, and JsonToBytes accepts both
 * forms, so a byte string survives the round trip. Malformed input throws std::invalid_argument
 * without saying where it stands; callers add the place.
 */
#include "formats/gamesource/JsonValues.h"

#include <stdexcept>

#include "formats/text/Utf8.h"

namespace kl::source {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

// Both directions of the style conversion walk this table, so a name added here is written and
// read alike. Changing a name makes existing sources lose that style.
const std::pair<const char*, uint8_t> kStyleBits[] = {
    {"bold", StyleRun::Bold},         {"italic", StyleRun::Italic},       {"underline", StyleRun::Underline},
    {"outline", StyleRun::Outline},   {"shadow", StyleRun::Shadow},       {"condensed", StyleRun::Condensed},
    {"extended", StyleRun::Extended},
};

// Four digits with leading zeros, high digit first: 0x0a3f gives "0a3f". JsonToStyleRuns relies on
// the fixed width to find the colour parts.
std::string Hex16(uint16_t v) {
    static const char d[] = "0123456789abcdef";
    return {d[v >> 12], d[(v >> 8) & 15], d[(v >> 4) & 15], d[v & 15]};
}
}  // namespace

bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = utf8::CharLen(s, i);
        // The byte is not ASCII here, so a length of 1 means that no whole multi-byte character
        // starts at it.
        if (n == 1) return false;
        i += n;
    }
    return true;
}

std::string Base64Encode(const std::string& b) {
    std::string out;
    size_t i = 0;
    // Three bytes become four characters of 6 bits each. The test is written as i + 2 < size
    // because size - 2 would wrap for inputs shorter than two bytes.
    for (; i + 2 < b.size(); i += 3) {
        uint32_t v = (uint32_t(uint8_t(b[i])) << 16) | (uint32_t(uint8_t(b[i + 1])) << 8) | uint8_t(b[i + 2]);
        for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
    }
    // One or two bytes are left over: "M" (0x4D) gives indexes 19 and 16, so "TQ==", and "Ma"
    // gives "TWE=".
    if (i < b.size()) {
        uint32_t v = uint32_t(uint8_t(b[i])) << 16;
        if (i + 1 < b.size()) v |= uint32_t(uint8_t(b[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < b.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64Decode(const std::string& t) {
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : t) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
        // The length 64 leaves out the array's closing zero byte, so a zero byte in the text is
        // refused as well.
        const char* p = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!p) throw std::invalid_argument("not base64");
        v = (v << 6) | uint32_t(p - kAlphabet);
        bits += 6;
        // bits counts the bits not yet written. Older ones shift out of the top of v, which is
        // harmless since only the lowest ones are used. "TQ==" brings 12 bits: one byte is written
        // and the last 4 are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += char((v >> bits) & 0xFF);
        }
    }
    return out;
}

Json BytesToJson(const std::string& bytes) {
    if (IsValidUtf8(bytes)) return bytes;
    return Base64Json(bytes);
}

Json Base64Json(const std::string& bytes) { return Json{{"base64", Base64Encode(bytes)}}; }

std::string JsonToBytes(const Json& j) {
    // null stands for an absent key and gives an empty string. Numbers, arrays and objects without
    // "base64" are errors.
    if (j.is_null()) return {};
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("base64")) return Base64Decode(j.at("base64").get<std::string>());
    throw std::invalid_argument("expected a text or {\"base64\": ...}, found " + j.dump());
}

std::string ColorToHex(Color c) {
    static const char d[] = "0123456789abcdef";
    return {'#', d[c.r >> 4], d[c.r & 15], d[c.g >> 4], d[c.g & 15], d[c.b >> 4], d[c.b & 15]};
}

Color HexToColor(const std::string& h) {
    // The length is checked first, so the three reads of two digits stay inside the text:
    // "#ff8000" gives 255, 128, 0.
    if (h.size() != 7 || h[0] != '#') throw std::invalid_argument("expected a colour \"#rrggbb\", found " + h);
    auto byte = [&](size_t i) { return uint8_t(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])); };
    return {byte(1), byte(3), byte(5)};
}

Json StyleRunsToJson(const StyleRuns& runs) {
    Json a = Json::array();
    for (const StyleRun& r : runs) {
        Json style = Json::array();
        for (auto [name, bit] : kStyleBits)
            if (r.style & bit) style.push_back(name);
        // Written under a name of its own, which JsonToStyleRuns handles apart from the table too.
        if (r.style & 0x80) style.push_back("bit7");
        a.push_back(Json{{"offset", r.offset},
                         {"font", r.fontFamily},
                         {"size", r.size},
                         {"style", style},
                         {"color", "#" + Hex16(r.red) + Hex16(r.green) + Hex16(r.blue)},
                         {"lineHeight", r.lineHeight},
                         {"ascent", r.ascent}});
    }
    return a;
}

StyleRuns JsonToStyleRuns(const Json& j) {
    StyleRuns runs;
    for (const Json& o : j) {
        StyleRun r;
        r.offset = o.value("offset", 0u);
        r.fontFamily = o.value("font", 0);
        r.size = o.value("size", 12);
        for (const Json& s : o.value("style", Json::array())) {
            std::string name = s.get<std::string>();
            if (name == "bit7") r.style |= 0x80;
            for (auto [n, bit] : kStyleBits)
                if (name == n) r.style |= bit;
        }
        std::string c = o.value("color", std::string("#000000000000"));
        if (c.size() == 7) {
            Color k = HexToColor(c);
            // 257 is 0x101, so the byte is repeated in both halves: 0x80 becomes 0x8080 and 0xff
            // becomes 0xffff, the full 16-bit range.
            r.red = uint16_t(k.r * 257);
            r.green = uint16_t(k.g * 257);
            r.blue = uint16_t(k.b * 257);
        } else if (c.size() == 13 && c[0] == '#') {
            auto word = [&](size_t i) {
                return uint16_t(HexDigit(c[i]) << 12 | HexDigit(c[i + 1]) << 8 | HexDigit(c[i + 2]) << 4 |
                                HexDigit(c[i + 3]));
            };
            // The parts start at 1, 5 and 9, after the '#', with four digits each; the length of
            // 13 was checked above.
            r.red = word(1);
            r.green = word(5);
            r.blue = word(9);
        } else {
            throw std::invalid_argument("expected a colour \"#rrggbb\" or \"#rrrrggggbbbb\", found " + c);
        }
        // These defaults depend on the size read earlier: a run without any of the three keys gets
        // size 12, line height 16 and ascent 12.
        r.lineHeight = o.value("lineHeight", r.size + 4);
        r.ascent = o.value("ascent", r.size);
        runs.push_back(r);
    }
    return runs;
}

}  // namespace kl::source
