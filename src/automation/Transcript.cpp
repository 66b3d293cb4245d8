#include "automation/Transcript.h"

namespace kl {

void Transcript::record(int64_t ticks, const std::string& type, const JsonObject& fields) {
    recordRaw(ticks, type, fields.str());
}

void Transcript::recordRaw(int64_t ticks, const std::string& type, const std::string& rest) {
    std::string line = "{\"t\":" + std::to_string(ticks) + ",\"type\":" + JsonQuote(type);
    if (rest.size() > 2) line += "," + rest.substr(1, rest.size() - 2);
    line += "}";
    lines_.push_back(line);
    types_.push_back(type);
    if (out_) *out_ << line << '\n' << std::flush;
}

std::vector<std::string> Transcript::ofType(const std::string& type) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (types_[i] == type) out.push_back(lines_[i]);
    return out;
}

}  // namespace kl
