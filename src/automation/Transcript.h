// What a user would have seen or heard, as JSON lines with virtual time.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace kl {

// A JSON value whose object members keep the order they were added in, so
// that every record's text has its fields in a fixed order.
using Json = nlohmann::ordered_json;

class Transcript {
public:
    // Writes one line: "t" (ticks now) and "type", then the record's own
    // fields (a JSON object) in their order.
    void record(int64_t ticks, const std::string& type, const Json& fields = Json::object());
    void setStream(std::ostream* out) { out_ = out; }
    std::ostream* stream() const { return out_; }
    // Whether the records are kept for records() and ofType() (tests read
    // them). A player only writes them: kept, a long run's records would
    // grow without bound.
    void keepRecords(bool keep) {
        keep_ = keep;
        if (!keep) records_ = {};
    }
    bool keepsRecords() const { return keep_; }
    const std::vector<Json>& records() const { return records_; }
    // The records of one type, in order.
    std::vector<Json> ofType(const std::string& type) const;
    // The text of one record as a transcript line holds it (no line end).
    // Bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
    static std::string Line(const Json& record);

private:
    std::vector<Json> records_;
    std::ostream* out_ = nullptr;
    bool keep_ = true;
};

}  // namespace kl
