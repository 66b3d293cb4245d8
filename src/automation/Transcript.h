// What a user would have seen or heard, as JSON lines with virtual time.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/Json.h"

namespace kl {

class Transcript {
public:
    // Adds "t" (ticks now) and "type" in front of the record's own fields.
    void record(int64_t ticks, const std::string& type, const JsonObject& fields = {});
    // fieldsJson is a JSON object whose members follow "t" and "type".
    void recordRaw(int64_t ticks, const std::string& type, const std::string& fieldsJson);
    void setStream(std::ostream* out) { out_ = out; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The records of one type, as JSON text.
    std::vector<std::string> ofType(const std::string& type) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::string> types_;
    std::ostream* out_ = nullptr;
};

}  // namespace kl
