/*
 * Each tracer callback packs its arguments into a few fields and hands them to Write, which puts
 * the time and type in front and sends one line to the stream.
 */
#include "automation/LineTrace.h"

#include "automation/StateDump.h"
#include "formats/datafile/ScriptText.h"
#include "platform/Platform.h"

namespace kl {

void LineTrace::Write(const char* type, Json fields) {
    Json r = {{"t", clock_.ticks()}, {"type", type}};
    // Assigning by key adds the fields after t and type; a field with either name would replace
    // that value instead.
    for (auto& [key, value] : fields.items()) r[key] = std::move(value);
    // Flushed at once: a runaway script is usually stopped from outside.
    out_ << Transcript::Line(r) << '\n' << std::flush;
}

void LineTrace::Line(const std::string& location, size_t number, const std::string& text) {
    Write("line", {{"location", location}, {"line", number}, {"text", ScriptToText(text)}});
}

void LineTrace::Number(const std::string& name, double value) {
    Write("set", {{"name", name}, {"value", NumberJson(value)}});
}

void LineTrace::Text(const std::string& name, const std::string& value) {
    Write("set", {{"name", name}, {"value", value}});
}

void LineTrace::Array(const std::string& name, size_t elements) {
    Write("dim", {{"name", name}, {"elements", elements}});
}

void LineTrace::Reset() { Write("reset", Json::object()); }

}  // namespace kl
