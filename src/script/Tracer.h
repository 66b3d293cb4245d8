// What a line trace is told while scripts run: every line the engine is about
// to run, every change of a variable, and every call of a user method or
// function with its arguments and what it gives back. The engine holds a
// null pointer when nothing traces, so a run without a trace pays one test
// per line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/Variant.h"

namespace kl::script {

class Tracer {
public:
    virtual ~Tracer() = default;
    // A line about to run: the run's location, the line's number in the
    // script it belongs to (1-based) and its text as stored.
    virtual void Line(const std::string& location, size_t number, const std::string& text) = 0;
    // A numeric variable or an array element (name "A(3)") was given a value.
    virtual void Number(const std::string& name, double value) = 0;
    // A string variable was given a value.
    virtual void Text(const std::string& name, const std::string& value) = 0;
    // DIM made a new array of that many elements (0 for all).
    virtual void Array(const std::string& name, size_t elements) = 0;
    // RESET forgot every variable and array.
    virtual void Reset() = 0;
    // PRINT added this text to the game field.
    virtual void Print(const std::string& text) {}
    // A user method or function is about to run its body: the body's
    // location ("ADD Method", "DOUBLE Function") and the arguments' values
    // in order, as they were given to the parameters (after their set
    // records). Every Call is followed by its Return, also when the game
    // ended inside the body.
    virtual void Call(const std::string& location, const std::vector<Variant>& arguments) {}
    // The body has ended: what the call gives its caller (a whole number for
    // a numeric function, a text for a string function, empty for a method).
    virtual void Return(const std::string& location, const Variant& value) {}
    // A script of its own begins to run at location (an event's, a menu
    // item's, a method's or a function's body; not a block's body, which
    // runs within its script), and ends. The debugger keeps its call stack
    // and steps over calls with them.
    virtual void Enter(const std::string& location) {}
    virtual void Leave() {}
};

// Tells the tracer, if any, of a script's own run however the run ends.
class TracedRun {
public:
    TracedRun(Tracer* t, const std::string& location) : t_(t) {
        if (t_) [[unlikely]] t_->Enter(location);
    }
    ~TracedRun() {
        if (t_) [[unlikely]] t_->Leave();
    }
    TracedRun(const TracedRun&) = delete;
    TracedRun& operator=(const TracedRun&) = delete;

private:
    Tracer* t_;
};

}  // namespace kl::script
