// Transcript records read back for tests: each line parsed as JSON, so that
// tests compare fields rather than search the text.
#pragma once

#include <string>
#include <vector>

#include "automation/Transcript.h"

namespace kl::test {

// The records of a transcript's text, one JSON object a line; a line that
// is not JSON fails the calling test.
std::vector<Json> ParseRecords(const std::string& jsonl);
// The records of one type, in order.
std::vector<Json> OfType(const std::vector<Json>& records, const std::string& type);
// The records as transcript lines, for failure messages.
std::string Lines(const std::vector<Json>& records);
// A string field of a record, or "" when it has none.
std::string Field(const Json& record, const std::string& key);

}  // namespace kl::test
