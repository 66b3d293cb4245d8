// --trace FILE: one JSON line for every script line run and for every
// variable change, each with the virtual time in ticks.
//   {"t":0,"type":"line","location":"Card 1, Open Card Event","line":2,"text":"LETN n = n + 1"}
//   {"t":0,"type":"set","name":"n","value":1}
//   {"t":0,"type":"dim","name":"board","elements":9}
//   {"t":0,"type":"reset"}
// A line's text is written in the readable notation of script files.
#pragma once

#include <ostream>

#include "automation/Transcript.h"
#include "script/Tracer.h"

namespace kl {

class Platform;

class LineTrace : public script::Tracer {
public:
    LineTrace(std::ostream& out, const Platform& clock) : out_(out), clock_(clock) {}
    void Line(const std::string& location, size_t number, const std::string& text) override;
    void Number(const std::string& name, double value) override;
    void Text(const std::string& name, const std::string& value) override;
    void Array(const std::string& name, size_t elements) override;
    void Reset() override;

private:
    void Write(const char* type, Json fields);
    std::ostream& out_;
    const Platform& clock_;
};

}  // namespace kl
