// The script engine: what runs the game's scripts and what belongs to it
// alone (the variable stores, the parsed forms, the nesting of runs, the
// location and line being run, the random numbers). It knows the game it runs
// in only through Host; the subsystems give it their builtins as tables.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/Builtin.h"
#include "script/Limits.h"
#include "script/VariableStores.h"
#include "script/Variant.h"

namespace kl {

class Platform;
class Window;
struct KLMethod;
struct ScriptCaches;
struct ScriptPlan;

namespace script {

class Tracer;

// The line being run. While a run goes on it is a view of the planned line
// (no copy per line); when the run ends the text is kept as its own, so
// that it never outlives the plan it was taken from.
class LineText {
public:
    LineText() = default;
    LineText(const LineText&) = delete;
    LineText& operator=(const LineText&) = delete;
    operator const std::string&() const { return *at_; }
    const std::string& str() const { return *at_; }
    LineText& operator=(std::string text) {
        own_ = std::move(text);
        at_ = &own_;
        return *this;
    }
    LineText& operator=(const char* text) { return *this = std::string(text); }
    // Shows line, which must stay alive until Keep (a line of a running plan).
    void View(const std::string& line) { at_ = &line; }
    void Keep() {
        if (at_ != &own_) {
            own_ = *at_;
            at_ = &own_;
        }
    }

private:
    std::string own_;
    const std::string* at_ = &own_;
};

// What the engine needs of the game it runs in.
class Host {
public:
    virtual ~Host() = default;
    // Reports a script error and ends the game.
    virtual void ShowError(const std::string& location, const std::string& statement, const std::string& message) = 0;
    // Services playing movies (between the passes of a FOR loop).
    virtual void PollMovies() = 0;
    // ON TIMER: the block's lines become the timer script, run every ticks.
    virtual void StartTimerBlock(const std::string& body, int ticks) = 0;
    // The current card number (the system value CURRENTCARD).
    virtual int CurrentCardNumber() const = 0;
    // An assignment to a name that acts on the game: CURRENTCARD, SPRITEX(n)
    // and SPRITEY(n). base is the lower-case name before "(", inner the text
    // between the parentheses. False when base is not such a name (which
    // base alone decides: the engine asks once per assignment target).
    virtual bool SetGameValue(const std::string& base, const std::string& inner, double value) = 0;
    // The bytes the game holds outside the engine's variables that a script
    // made grow (the field's text, the sprites' prepared pictures).
    virtual size_t HeldBytes() const { return 0; }
};

class Engine {
public:
    // running is the game's run flag: every run stops at its next line once it is false.
    Engine(Host& host, Platform& platform, Window& window, const bool& running,
           const std::vector<std::shared_ptr<KLMethod>>& methods);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The builtins of a subsystem. The engine tries them in the order of
    // Builtin.h's name lists, whichever table gives them; a name that no
    // table gives is absent (its lines and operands take the unknown path).
    void AddBuiltins(std::span<const KeywordRow> keywords, std::span<const NumberRow> numbers = {},
                     std::span<const TextRow> texts = {});

    Variant ExecuteScript(const std::string& script, const std::string& location);
    std::string ProcessString(const std::string& expression);
    double Math(const std::string& expression);
    // Math of a text made while the game runs (VAL of a computed text): it
    // and the texts it leads to are parsed on the spot and not cached, so
    // that the caches hold only texts of the game's scripts.
    double MathOfComputedText(const std::string& text);
    double GetVariable(const std::string& operand);
    std::string GetStringVariable(const std::string& operand);
    void SetVariable(const std::string& name, double value);
    void SetStringVariable(const std::string& name, const std::string& value);

    bool Running() const { return running_; }
    Host& host() const { return host_; }
    Platform& platform() const { return platform_; }
    Window& window() const { return window_; }
    const std::vector<std::shared_ptr<KLMethod>>& Methods() const { return methods_; }
    // Reports an error with the location being run.
    void Error(const std::string& statement, const std::string& message) {
        host_.ShowError(ScriptLocation, statement, message);
    }

    // ---- the engine's own state ----
    StoresHolder vars;                     // numvars, strvars, numarrays
    std::string ScriptLocation;            // the location of the run going on
    LineText ScriptLine;                   // the line being run
    std::string DeathLoc;                  // RETURN's stop marker
    bool StopFOR = false;
    int runDepth = 0;
    // Counts the runs begun while none was going on (RunLines with
    // keepingRuns 0). Between two of them the game's methods may be changed
    // from outside the scripts; while one goes on (keepingRuns > 0) they are
    // not, so what a call found out about a method stays true for the rest
    // of that run.
    uint64_t runEpoch = 0;
    std::mt19937_64 Random;
    Tracer* tracer = nullptr;              // the line trace, when one is asked for
    // Where the innermost run going on is: its location and the number of
    // its line being run in the script it belongs to (no location between
    // runs). ScriptLocation names the run begun last, which a call does not
    // give back; the transcript's error record names both.
    struct Place {
        std::string location;
        size_t line = 0;
    };
    Place InnermostPlace() const;
    bool computedText = false;             // MathOfComputedText is evaluating (not in a nested run)
    ScriptCaches& Caches() {
        if (!caches_) [[unlikely]] MakeCaches();
        return *caches_;
    }

    // The dispatch, made from the added tables in the order of trying.
    const std::vector<const KeywordRow*>& Keywords() const {
        if (!ordered_) Order();
        return keywords_;
    }
    // The memory budget (script/Limits.h): throws std::bad_alloc when bytes
    // more would take what the game holds past kMemoryBudgetBytes. Growths
    // below kBudgetCheckFrom pass without counting until together they reach it.
    void CheckGrowth(size_t bytes) const;
    // The same for any growth, however small.
    void CheckHeld(size_t bytes) const;
    // What the parsed forms of long texts hold while they live (shared with
    // the forms, which may outlive the engine in a method's record).
    std::shared_ptr<size_t> formBytes = std::make_shared<size_t>(0);
    size_t memoryBudget = kMemoryBudgetBytes;  // tests lower it
    mutable size_t uncountedGrowth_ = 0;       // growth let through since the last count
    // What the variables, the arrays and the host hold now.
    size_t HeldBytes() const;
    // The position in Keywords() of the first row named keyword (ignoring
    // case), or -1: one hash look-up of the folded name, so that planning a
    // script costs the same for each line whatever the table's length.
    int KeywordIndex(std::string_view keyword) const;
    const NumberRow* FindNumber(std::string_view operand) const;
    const TextRow* FindText(std::string_view operand) const;

    // A script cut into lines with each line's keyword branch, as a run
    // would take it (none for the empty script).
    std::shared_ptr<ScriptPlan> Plan(const std::string& script);

    // ExecuteScript's loop on a parsed script. firstLine is the number, in
    // the script it was taken from, of the line before the plan's first
    // (a block body's opening line); the trace counts from it. A branch body
    // (a plan the enclosing run's plan holds) may leave ScriptLine a view
    // of its last line (keepLine false): the enclosing run keeps it.
    Variant RunLines(const std::shared_ptr<ScriptPlan>& plan, const std::string& location, size_t firstLine = 0,
                     bool keepLine = true);
    // RunLines on a method's body. It keeps its line only when no other run
    // goes on (one that does keeps it, or the body that replaces the one
    // shown first keeps it: script/Methods.cpp).
    Variant RunBodyLines(const std::shared_ptr<ScriptPlan>& plan, const std::string& location);
    int keepingRuns = 0;  // runs going on that keep their line when they end
    const ScriptRun* innermost = nullptr;  // the run InnermostPlace tells of

private:
    Host& host_;
    Platform& platform_;
    Window& window_;
    const bool& running_;
    const std::vector<std::shared_ptr<KLMethod>>& methods_;
    std::shared_ptr<ScriptCaches> caches_;
    std::vector<KeywordRow> keywordRows_;
    std::vector<NumberRow> numberRows_;
    std::vector<TextRow> textRows_;
    // Ordered at the first look-up after the tables were added to (a window
    // adds six tables; ordering once is enough).
    mutable bool ordered_ = false;
    mutable std::vector<const KeywordRow*> keywords_;
    mutable std::unordered_map<std::string, int> keywordIndex_;  // folded name -> first position
    mutable size_t keywordLongest_ = 0;
    mutable std::vector<const NumberRow*> numbers_;
    mutable std::vector<const TextRow*> texts_;
    void Order() const;
    void MakeCaches();
    template <bool MethodBody>
    Variant Run(const std::shared_ptr<ScriptPlan>& plan, const std::string& location, size_t firstLine, bool keepLine);
};

}  // namespace script
}  // namespace kl
