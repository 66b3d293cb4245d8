// A tiny JSON writer for the transcript and the state record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

std::string JsonQuote(std::string_view s);

// Builds one JSON object: JsonObject().add("t", 5).add("type", "beep").str()
class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view value);
    JsonObject& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    JsonObject& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }
    JsonObject& add(std::string_view key, int64_t value);
    JsonObject& add(std::string_view key, int value) { return add(key, int64_t(value)); }
    JsonObject& add(std::string_view key, double value);
    JsonObject& add(std::string_view key, bool value);
    // value is already JSON (an object or an array).
    JsonObject& addRaw(std::string_view key, std::string_view json);
    std::string str() const { return body_.empty() ? "{}" : "{" + body_ + "}"; }

private:
    void key(std::string_view k);
    std::string body_;
};

std::string JsonArray(const std::vector<std::string>& rawItems);
std::string JsonNumber(double v);

}  // namespace kl
