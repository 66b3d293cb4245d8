// --trace FILE: one JSON line for every script line run and for every
// variable change, each with the virtual time in ticks.
//   {"t":0,"type":"line","location":"Card 1, Open Card Event","line":2,"text":"LETN n = n + 1"}
//   {"t":0,"type":"set","name":"n","value":1}
//   {"t":0,"type":"dim","name":"board","elements":9}
//   {"t":0,"type":"reset"}
//   {"t":0,"type":"print","text":"Hello\r"}
//   {"t":0,"type":"call","location":"DOUBLE Function","arguments":[4]}
//   {"t":0,"type":"return","location":"DOUBLE Function","value":8}
// A line's text is written in the readable notation of script files. The
// lines of a script whose location matches a skip pattern (or none of the
// only patterns) are left out, with the variable changes they make; a call
// and its return are left out when both the caller's and the callee's
// locations are.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "automation/Transcript.h"
#include "script/Tracer.h"

namespace kl {

class Platform;

class LineTrace : public script::Tracer {
public:
    LineTrace(std::ostream& out, const Platform& clock) : out_(out), clock_(clock) {}
    // Location patterns as the shell's (fnmatch: * any text, ? one character), letter case ignored.
    void skip(std::vector<std::string> patterns) { skip_ = std::move(patterns); }
    void only(std::vector<std::string> patterns) { only_ = std::move(patterns); }
    void Line(const std::string& location, size_t number, const std::string& text) override;
    void Number(const std::string& name, double value) override;
    void Text(const std::string& name, const std::string& value) override;
    void Array(const std::string& name, size_t elements) override;
    void Reset() override;
    void Print(const std::string& text) override;
    void Call(const std::string& location, const std::vector<Variant>& arguments) override;
    void Return(const std::string& location, const Variant& value) override;

    // Whether a pattern matches the whole location.
    static bool Matches(const std::string& pattern, const std::string& location);

private:
    void Write(const char* type, Json fields);
    bool LeftOut(const std::string& location) const;
    std::vector<std::string> skip_, only_;
    bool quiet_ = false;  // the current line's location is left out
    // quiet_ of each caller whose call goes on: after a return, the records
    // of the caller's line are its own again.
    std::vector<bool> callers_;
    std::ostream& out_;
    const Platform& clock_;
};

}  // namespace kl
