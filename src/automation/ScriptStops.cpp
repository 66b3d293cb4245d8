/*
 * Sits between the script engine and the trace beneath, and decides line by line whether to hold
 * the run. Enter and Leave keep the stack of running scripts, Line asks Stops about the place, and
 * the handler's answer, with the stack depth at that moment, settles where the next hold comes.
 * Enter and Leave must come in pairs, or the depths that the steps compare go wrong.
 */
#include "automation/ScriptStops.h"

#include <algorithm>

#include "automation/StateDump.h"
#include "formats/datafile/ScriptText.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "script/Text.h"

namespace kl {

bool StopHolds(const std::string& location, const std::string& running) {
    if (EqualsNoCase(location, running)) return true;
    static constexpr std::string_view kOpening = "Global Open Game Event", kCard = "Card ", kOpen = ", Open Event";
    // The size test demands at least one character between the two parts: "Card 1, Open Event"
    // passes, "Card , Open Event" does not.
    return EqualsNoCase(location, kOpening) && running.size() > kCard.size() + kOpen.size() &&
           running.starts_with(kCard) && running.ends_with(kOpen);
}

void ScriptStops::add(const Breakpoint& b) {
    if (!has(b)) breakpoints_.push_back(b);
}

void ScriptStops::remove(const Breakpoint& b) {
    std::erase_if(breakpoints_, [&](const Breakpoint& x) { return x.line == b.line && EqualsNoCase(x.location, b.location); });
}

bool ScriptStops::has(const Breakpoint& b) const {
    return std::any_of(breakpoints_.begin(), breakpoints_.end(),
                       [&](const Breakpoint& x) { return x.line == b.line && EqualsNoCase(x.location, b.location); });
}

void ScriptStops::detach() {
    // The flag is needed besides go_: when the handler itself detaches, its return value
    // overwrites go_ in Line, and detached_ alone keeps later lines from stopping.
    detached_ = true;
    go_ = Go::Continue;
}

bool ScriptStops::Stops(const std::string& location, size_t number) const {
    if (detached_ || !handler_) return false;
    switch (go_) {
        case Go::Step: return true;
        case Go::StepOver:
            // After a step over at depth 2, the lines of a called script at depth 3 run through,
            // and the next line at depth 2 or 1 stops. StepOut would wait for depth 1.
            if (calls_.size() <= goDepth_) return true;
            break;
        case Go::StepOut:
            if (calls_.size() < goDepth_) return true;
            break;
        case Go::Continue: break;
    }
    // Reached also while a step is under way, so a breakpoint inside a call being stepped over
    // still stops.
    for (const Breakpoint& b : breakpoints_)
        if (b.line == number && StopHolds(b.location, location)) return true;
    return false;
}

void ScriptStops::Line(const std::string& location, size_t number, const std::string& text) {
    if (Stops(location, number)) [[unlikely]] {
        // A line run outside any script's own run (none so far) counts as one.
        const std::vector<std::string> calls = calls_.empty() ? std::vector<std::string>{location} : calls_;
        go_ = handler_({location, number, text, calls});
        goDepth_ = calls_.size();
    }
    if (next_) next_->Line(location, number, text);
}

void ScriptStops::Enter(const std::string& location) {
    calls_.push_back(location);
    if (next_) next_->Enter(location);
}

void ScriptStops::Leave() {
    if (!calls_.empty()) calls_.pop_back();
    if (next_) next_->Leave();
}

void ScriptStops::Number(const std::string& name, double value) {
    if (next_) next_->Number(name, value);
}
void ScriptStops::Text(const std::string& name, const std::string& value) {
    if (next_) next_->Text(name, value);
}
void ScriptStops::Array(const std::string& name, size_t elements) {
    if (next_) next_->Array(name, elements);
}
void ScriptStops::Reset() {
    if (next_) next_->Reset();
}
void ScriptStops::Print(const std::string& text) {
    if (next_) next_->Print(text);
}
void ScriptStops::Call(const std::string& location, const std::vector<Variant>& arguments) {
    if (next_) next_->Call(location, arguments);
}
void ScriptStops::Return(const std::string& location, const Variant& value) {
    if (next_) next_->Return(location, value);
}

Json BreakRecord(const Game& game, const StopPlace& at) {
    Json r = {{"location", at.location}, {"line", at.line}, {"statement", ScriptToText(at.text)}};
    if (game.window) {
        // Held in a local because items() only refers to the object, which must outlive the loop.
        const Json vars = VariablesJson(*game.window->engine.vars);
        for (const auto& [key, value] : vars.items()) r[key] = value;
    }
    return r;
}

}  // namespace kl
