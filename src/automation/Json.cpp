/*
 * Builds JSON text by appending to strings. In JsonObject each add goes through key, which writes
 * the comma, the quoted name and the colon, and then appends exactly one value. Names are not
 * checked for duplicates.
 */
#include "automation/Json.h"

#include <cmath>
#include <cstdio>

namespace kl {

std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not look like control characters below
    // 0x20; they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3, and 2.0 as 2.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void JsonObject::key(std::string_view k) {
    // An empty body_ means this is the first member, which takes no comma.
    if (!body_.empty()) body_ += ',';
    body_ += JsonQuote(k);
    body_ += ':';
}

JsonObject& JsonObject::add(std::string_view k, std::string_view value) {
    key(k);
    body_ += JsonQuote(value);
    return *this;
}
JsonObject& JsonObject::add(std::string_view k, int64_t value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}
JsonObject& JsonObject::add(std::string_view k, double value) {
    key(k);
    body_ += JsonNumber(value);
    return *this;
}
JsonObject& JsonObject::add(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}
// The text goes in unquoted and unchecked, so it must be one complete JSON value.
JsonObject& JsonObject::addRaw(std::string_view k, std::string_view json) {
    key(k);
    body_ += json;
    return *this;
}

// The items must be JSON already; a plain string has to pass through JsonQuote first. No items
// give [].
std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out + "]";
}

}  // namespace kl
