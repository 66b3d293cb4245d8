// Where the game's scripts stop for the debugger: breakpoints on script
// lines (--break LOCATION:LINE, or chosen in the debugger window) and the
// steps asked for after a stop. It watches the lines the engine runs as the
// line trace does (it is the engine's tracer) and passes every call on to
// the trace beneath it, if there is one.
//
// What a stop does is its handler's: headless it writes a "break" record and
// the run goes on; the debugger window holds the game until the user chooses
// how to go on (step, step over, step out, continue).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "automation/Transcript.h"
#include "script/Tracer.h"

namespace kl {

struct Game;

// Whether a stop at location holds for a line run at `running`. The game's
// opening script runs at start as "Card N, Open Event" too, which a stop
// in "Global Open Game Event" holds for.
bool StopHolds(const std::string& location, const std::string& running);

// Where a run is held: the line about to run and the scripts' own runs
// around it, innermost last.
struct StopPlace {
    std::string location;
    size_t line = 0;
    std::string text;  // the line as stored
    std::vector<std::string> calls;
};

class ScriptStops : public script::Tracer {
public:
    explicit ScriptStops(script::Tracer* next = nullptr) : next_(next) {}

    // How the run goes on after a stop.
    enum class Go {
        Continue,  // to the next breakpoint
        Step,      // to the next line, wherever it is
        StepOver,  // to the next line of this script or of one that called it (a call runs through)
        StepOut,   // to the next line of a script that called this one
    };
    // Called at each stop, before the line runs; returns how to go on.
    using Handler = std::function<Go(const StopPlace&)>;
    void setHandler(Handler h) { handler_ = std::move(h); }

    void add(const Breakpoint& b);
    void remove(const Breakpoint& b);
    bool has(const Breakpoint& b) const;
    const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }
    // From now on the run stops nowhere (the debugger window closed).
    void detach();
    // A stop at the next line run (the debugger's Pause).
    void stopAtNextLine() { go_ = Go::Step; }

    // The scripts' own runs going on, outermost first.
    const std::vector<std::string>& calls() const { return calls_; }

    void Line(const std::string& location, size_t number, const std::string& text) override;
    void Number(const std::string& name, double value) override;
    void Text(const std::string& name, const std::string& value) override;
    void Array(const std::string& name, size_t elements) override;
    void Reset() override;
    void Print(const std::string& text) override;
    void Call(const std::string& location, const std::vector<Variant>& arguments) override;
    void Return(const std::string& location, const Variant& value) override;
    void Enter(const std::string& location) override;
    void Leave() override;

private:
    bool Stops(const std::string& location, size_t number) const;
    script::Tracer* next_;
    Handler handler_;
    std::vector<Breakpoint> breakpoints_;
    std::vector<std::string> calls_;
    Go go_ = Go::Continue;
    size_t goDepth_ = 0;  // the calls when the step was asked for
    bool detached_ = false;
};

// The "break" record of a stop: the place, the statement in the notation of
// script files, and the variables and arrays with their values.
Json BreakRecord(const Game& game, const StopPlace& at);

}  // namespace kl
