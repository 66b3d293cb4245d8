/*
 * Builds each record as one JSON object, writes it to the stream as a line and keeps it if asked
 * to; ofType searches the kept records only.
 */
#include "automation/Transcript.h"

namespace kl {

void Transcript::record(int64_t ticks, const std::string& type, const Json& fields) {
    if (!keep_ && !out_) return;  // nobody reads it
    Json r = {{"t", ticks}, {"type", type}};
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) r[key] = value;
    // Comes before the push_back, which moves r away. The flush puts each line out at once.
    if (out_) *out_ << Line(r) << '\n' << std::flush;
    if (keep_) records_.push_back(std::move(r));
}

std::vector<Json> Transcript::ofType(const std::string& type) const {
    std::vector<Json> out;
    for (const Json& r : records_)
        if (r.value("type", "") == type) out.push_back(r);
    return out;
}

std::string Transcript::Line(const Json& record) {
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kl
