// Builtins: every keyword, numeric function and string function of the
// language is one row of a subsystem's table: its name, how an operand or a
// line's keyword must match it, and its handler. The engine tries them in the
// order of the name lists below (KeywordOrder and the others); a subsystem
// adds a builtin with one row in its table and one handler.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/Variant.h"

namespace kl {

namespace script {
class Engine;
}

// One run of ExecuteScript: its lines and cursor, so that block statements
// can consume the lines they own.
struct ScriptRun {
    std::span<const std::string> lines;     // split at Chr(13), index 0 = line 1
    size_t i = 1;                            // 1-based cursor of the current line
    const std::string& location;
    Variant result;                          // set by a branch that passes a value up
    struct ScriptPlan* plan = nullptr;       // the cached form of the script (lines, keyword branches)
    size_t argOffset = 0;                    // where the current line's argument text starts (bytes)
    size_t firstLine = 0;                    // line 1 is this line + 1 of the script the run was taken from
    bool methodBody = false;                 // the run of a method's body (not of a block within it)
    // The argument text of the current line: what follows the keyword and its blank.
    std::string Args() const;
};

// What a branch does next.
enum class Flow {
    Next,     // the engine goes on with the next line
    End,      // the run returns at once with run.result
    NoMatch,  // handle the line as if no keyword had matched (method call or syntax error)
};

enum class Match : unsigned char {
    Whole,   // the name equals the keyword or the whole operand
    Prefix,  // the operand starts with the name
};

// The parsed forms of a call's argument texts (script/CallForms.cpp).
struct CallForms;

// The texts of a function operand.
struct Call {
    std::string operand;   // the operand as written (trimmed for string functions)
    bool hasParen = false; // it contains "("
    std::string argText;   // the argument list: between the first "(" and the last character
    std::vector<std::string> args;  // argText cut at its commas, from index 1 (index 0 is empty)
    // Argument k (from 1); the empty text past the last.
    const std::string& Arg(size_t k) const {
        static const std::string kNone;
        return k >= 1 && k < args.size() ? args[k] : kNone;
    }
    size_t Count() const { return args.empty() ? 0 : args.size() - 1; }
    // Filled by CallMath and CallText on first use: the call site's parsed
    // argument forms, so that a call that runs again evaluates them directly.
    mutable std::shared_ptr<CallForms> forms;
};

// Argument k of a call (from 1; 0: its whole argument text) evaluated as
// Math or ProcessString evaluates that text, its parsed form kept in the call.
double CallMath(script::Engine& e, const Call& call, size_t k = 0);
std::string CallText(script::Engine& e, const Call& call, size_t k = 0);
// CallText without a copy where the argument is a string variable: a view of
// its text, valid until a script changes that variable (so it must be used
// before anything else is evaluated); any other text is made in scratch.
// CallMath of argument k where it needs no call: a number or variables
// (QuickMath). False: nothing has been evaluated or changed; CallMath gives it.
bool CallMathQuick(script::Engine& e, const Call& call, size_t k, double& out);
std::string_view CallTextView(script::Engine& e, const Call& call, std::string& scratch, size_t k = 0);

template <typename Handler>
struct BuiltinRow {
    std::string_view name;
    Match match;
    Handler run;
    // An operand that starts with this text is not this builtin (PROMPT is
    // not PROMPTC...).
    std::string_view unless = {};
    // The units (the arguments between Chr(31)) a command takes, for the
    // checker: a line with fewer or more runs in silence (a missing unit
    // reads as 0 or empty, an extra one is never read). 0 and 0: not counted.
    uint8_t minUnits = 0, maxUnits = 0;
};

// line is the current line; run.Args() its argument text.
using KeywordFn = Flow (*)(script::Engine& e, ScriptRun& run, const std::string& line);
using NumberFn = double (*)(script::Engine& e, const Call& call);
using TextFn = std::string (*)(script::Engine& e, const Call& call);
using KeywordRow = BuiltinRow<KeywordFn>;
using NumberRow = BuiltinRow<NumberFn>;
using TextRow = BuiltinRow<TextFn>;

// The order in which the engine tries the names.
const std::vector<std::string_view>& KeywordOrder();
const std::vector<std::string_view>& NumberFunctionOrder();
const std::vector<std::string_view>& TextFunctionOrder();

// The engine's own rows: the statements and the numeric functions of the language.
std::span<const KeywordRow> EngineKeywords();
std::span<const NumberRow> EngineNumberFunctions();

}  // namespace kl
