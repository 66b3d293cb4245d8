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

bool LineTrace::Matches(const std::string& pattern, const std::string& location) {
    return ::fnmatch(pattern.c_str(), location.c_str(), FNM_CASEFOLD) == 0;
}

void LineTrace::Line(const std::string& location, size_t number, const std::string& text) {
    auto any = [&](const std::vector<std::string>& patterns) {
        for (const auto& p : patterns)
            if (Matches(p, location)) return true;
        return false;
    };
    quiet_ = any(skip_) || (!only_.empty() && !any(only_));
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

}  // namespace kl
