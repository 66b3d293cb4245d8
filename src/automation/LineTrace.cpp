/*
 * Writes a running script's steps as JSON records, one a line, each stamped with the clock's
 * ticks. Every script line decides anew whether its location is traced, and the changes, prints
 * and resets reported after it follow that decision. Calls save the decision on a stack and
 * returns take it back, so the two must come in pairs.
 */
#include "automation/LineTrace.h"

#include <fnmatch.h>

#include "automation/StateDump.h"
#include "formats/datafile/ScriptText.h"
#include "platform/Platform.h"

namespace kl {

void LineTrace::Write(const char* type, Json fields) {
    Json r = {{"t", clock_.ticks()}, {"type", type}};
    for (auto& [key, value] : fields.items()) r[key] = std::move(value);
    // Flushed at once: a runaway script is usually stopped from outside.
    out_ << Transcript::Line(r) << '\n' << std::flush;
}

// The pattern must cover the whole location, with case ignored: "card 3, *" matches "Card 3,
// Button 1" but not "Card 30, Button 1".
bool LineTrace::Matches(const std::string& pattern, const std::string& location) {
    return ::fnmatch(pattern.c_str(), location.c_str(), FNM_CASEFOLD) == 0;
}

bool LineTrace::LeftOut(const std::string& location) const {
    auto any = [&](const std::vector<std::string>& patterns) {
        for (const auto& p : patterns)
            if (Matches(p, location)) return true;
        return false;
    };
    // A skip pattern wins over an only pattern, and an empty only_ list lets every location
    // through.
    return any(skip_) || (!only_.empty() && !any(only_));
}

void LineTrace::Line(const std::string& location, size_t number, const std::string& text) {
    quiet_ = LeftOut(location);
    if (quiet_) return;
    Write("line", {{"location", location}, {"line", number}, {"text", ScriptToText(text)}});
}

void LineTrace::Number(const std::string& name, double value) {
    if (quiet_) return;
    Write("set", {{"name", name}, {"value", NumberJson(value)}});
}

void LineTrace::Text(const std::string& name, const std::string& value) {
    if (quiet_) return;
    Write("set", {{"name", name}, {"value", value}});
}

void LineTrace::Array(const std::string& name, size_t elements) {
    if (quiet_) return;
    Write("dim", {{"name", name}, {"elements", elements}});
}

void LineTrace::Reset() {
    if (!quiet_) Write("reset", Json::object());
}

void LineTrace::Print(const std::string& text) {
    if (!quiet_) Write("print", {{"text", text}});
}

namespace {
Json ValueJson(const Variant& v) {
    if (const double* d = std::get_if<double>(&v)) return NumberJson(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}
}  // namespace

void LineTrace::Call(const std::string& location, const std::vector<Variant>& arguments) {
    // Saved before the early return below, so that Return finds an entry to pop even when no
    // record was written.
    callers_.push_back(quiet_);
    // The record is dropped only when both sides are quiet; a traced caller still shows its call
    // into a location that is left out.
    if (quiet_ && LeftOut(location)) return;
    Json list = Json::array();
    for (const Variant& a : arguments) list.push_back(ValueJson(a));
    Write("call", {{"location", location}, {"arguments", std::move(list)}});
}

void LineTrace::Return(const std::string& location, const Variant& value) {
    if (!callers_.empty()) {
        // Restored before the test below, which then sees the caller's state as Call did, and the
        // rest of the caller's line is traced as before the call.
        quiet_ = callers_.back();
        callers_.pop_back();
    }
    if (quiet_ && LeftOut(location)) return;
    Json fields = {{"location", location}};
    if (!IsEmpty(value)) fields["value"] = ValueJson(value);
    Write("return", std::move(fields));
}

}  // namespace kl
