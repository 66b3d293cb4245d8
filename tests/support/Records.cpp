/*
 * Turns transcript text into JSON objects, filters them by type through the forgiving lookup in
 * Field, and joins them back into text.
 */
#include "support/Records.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kl::test {

std::vector<Json> ParseRecords(const std::string& jsonl) {
    std::vector<Json> out;
    std::istringstream in(jsonl);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // With exceptions off, bad text gives a discarded value; that is not an object, so the
        // expectation fails, the line is left out and reading goes on.
        Json r = Json::parse(line, nullptr, false);
        EXPECT_TRUE(r.is_object()) << "not a JSON object: " << line;
        if (r.is_object()) out.push_back(std::move(r));
    }
    return out;
}

std::vector<Json> OfType(const std::vector<Json>& records, const std::string& type) {
    std::vector<Json> out;
    for (const Json& r : records)
        if (Field(r, "type") == type) out.push_back(r);
    return out;
}

std::string Lines(const std::vector<Json>& records) {
    std::string out;
    for (const Json& r : records) out += Transcript::Line(r) + "\n";
    return out;
}

std::string Field(const Json& record, const std::string& key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace kl::test
