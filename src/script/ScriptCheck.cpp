/*
 * Goes through a script's plan without running it and lists the lines at which the player would
 * raise an error or silently do something else than written. CheckScript gets the plan, lets a
 * Checker append findings and sorts the new ones by line. Checker::Lines works in two passes:
 * block scans first, to learn which lines they consume and which lie in a FOR or SELECT CASE, then
 * Line on the rest. Line picks a check by keyword, and operands end in Expr, which recurses
 * through calls and groups. CollectArrays gathers DIM names, folded as the array lookups expect.
 */
#include "script/ScriptCheck.h"

#include <algorithm>
#include <new>

#include "base/NearestName.h"
#include "formats/text/Utf8.h"

#include "script/Arguments.h"
#include "script/Builtin.h"
#include "script/BlockScan.h"
#include "script/EngineInternal.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl::script {

namespace {

// Tail shared by the findings of MethodCall, so stray block words and unknown commands quote the
// same player error.
const char* const kSyntax = " (the player reports \"Syntax error, or unknown command.\")";

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A text that is one quoted literal and nothing else: its inside.
bool Literal(std::string_view text, std::string& inside) {
    std::string t = Trim(text);
    // The size test must come first: front and back need a non-empty string, and a lone quote
    // would otherwise pass as both its opening and its closing mark.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return false;
    inside = t.substr(1, t.size() - 2);
    // A quote left inside means more than one literal: "A"+"B" leaves A"+"B and is refused. The
    // out parameter has been overwritten by then, so callers read it after a true result.
    return inside.find('"') == std::string::npos;
}

// The first of the words (upper case) that stands alone in text outside its
// quotes, or nothing: "7 MOD 3" holds MOD, "a$ = \"BREAD AND BUTTER\"" none.
std::string_view LoneWord(std::string_view text, std::initializer_list<std::string_view> words) {
    bool inQuote = false;
    size_t start = 0;
    // Returns the candidate's spelling, not the text's, so "7 mod 3" is reported as MOD and the
    // view points into the caller's word list rather than into text.
    auto wordAt = [&](size_t from, size_t to) -> std::string_view {
        std::string_view w = text.substr(from, to - from);
        for (std::string_view candidate : words)
            if (EqualsNoCase(w, candidate)) return candidate;
        return {};
    };
    // Runs one step past the end with a made-up blank, so a word that closes the text is tested
    // like the others.
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '"') inQuote = !inQuote;
        // Inside quotes start moves along with i, so when the closing quote is reached there is no
        // pending word to test.
        if (inQuote) {
            start = i + 1;
            continue;
        }
        // Digits, $ and _ belong to a word, so OR$ or MOD_1 is compared whole and does not match
        // OR or MOD.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
        if (letter) continue;
        // A word ends here; only one between blanks (or the ends) counts.
        const bool before = start == 0 || text[start - 1] == ' ';
        // In "7 MOD 3" the blank at index 5 ends the word begun at 2, and index 1 is a blank too,
        // so MOD counts. In "MOD(3" the word ends at a parenthesis and is passed over as a name.
        if (i > start && before && c == ' ')
            if (auto w = wordAt(start, i); !w.empty()) return w;
        start = i + 1;
    }
    return {};
}

// The views point into names, which must outlive the returned vector.
std::vector<std::string_view> Views(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

// Checks one script and appends to the caller's list. Engine, context, location and list are held
// by reference and must outlive the Checker. Lines sets n_, text_ and block_ before it calls Line,
// and the checks below Line report through them.
class Checker {
public:
    Checker(Engine& e, const CheckContext& g, const std::string& location, std::vector<Finding>& out,
            const char* losingBlock = nullptr)
        : e_(e), g_(g), location_(location), out_(out), outerBlock_(losingBlock) {}

    // The lines of a script; at and atText name the line findings go to when
    // the script is the statement of an IFL line.
    void Lines(const ScriptPlan& plan, size_t at = 0, const std::string* atText = nullptr) {
        const auto& lines = plan.lines;
        // Line numbers count from 1 and index these vectors directly; slot 0 is unused.
        std::vector<bool> consumed(lines.size() + 2, false);
        // The FOR or SELECT CASE block a line lies in: a RETURN there gives
        // the function's caller nothing.
        std::vector<const char*> losing(lines.size() + 2, outerBlock_);
        auto within = [&](size_t from, size_t to, const char* block) {
            for (size_t l = from + 1; l < to && l <= lines.size(); ++l)
                if (!losing[l]) losing[l] = block;
        };
        // The range test lets the scans hand over a line number that is 0 or past the end without
        // harm.
        auto mark = [&](size_t n) {
            if (n >= 1 && n <= lines.size()) consumed[n] = true;
        };
        // An at of 0 means the script's own numbering, since real lines start at 1. Otherwise
        // findings go to the IFL line that holds the statement.
        auto here = [&](size_t n) { return at ? at : n; };
        auto textOf = [&](size_t n) -> const std::string& { return atText ? *atText : lines[n - 1]; };
        // The first pass reports through this and not through Add, which needs the n_ and text_ of
        // the second pass.
        auto add = [&](size_t n, std::string message) {
            out_.push_back({location_, here(n), textOf(n), std::move(message)});
        };
        // The blocks first: their scans tell which lines they consume.
        for (size_t n = 1; n <= lines.size(); ++n) {
            // An opening line is not marked by its own scan, so the second pass still checks its
            // condition, bounds or selector.
            const KeywordRow* row = RowOf(plan, n);
            if (!row) continue;
            const std::string& line = lines[n - 1];
            std::string_view name = row->name;
            if (name == "IF") {
                IfScan s = ScanIf(plan.Blocks(), n);
                if (!s.hasThen) {
                    add(n, "IF without THEN at the end of its line (the player reports \"Missing THEN in an IF statement.\")");
                } else if (s.missingEnd) {
                    add(n, "IF without END IF (the player reports \"Missing END IF in an IF block.\"; an empty line ends the block)");
                } else {
                    for (size_t l : s.elseLines) mark(l);
                    mark(s.endLine);
                    if (s.elseLines.size() > 1)
                        add(s.elseLines[1], "ELSE twice in one IF block (passed over in silence: the lines between the two become the THEN branch)");
                }
            } else if (name == "SELECT" && IsSelectCase(line)) {
                SelectScan s = ScanSelect(plan.Blocks(), n);
                if (s.noCase) {
                    add(n, "SELECT CASE not followed by a CASE line (the player reports \"CASE must follow SELECT (CASE).\")");
                    continue;
                }
                // Case lines are marked whether or not they match the selector's type, so a
                // mismatch gives one finding and no stray CASE as well.
                for (const auto& item : s.items) {
                    mark(item.line);
                    if (item.kind == SelectScan::Item::Fault) {
                        // The run ends at the fault: the block's END SELECT is not a stray one.
                        for (size_t l = item.line + 1; l <= lines.size(); ++l)
                            if (StartsWithNoCase(lines[l - 1], "END SELECT")) {
                                mark(l);
                                break;
                            }
                    }
                    if (item.kind == SelectScan::Item::Fault) {
                        // This rfind from position 0 is a starts-with test. A missing end is
                        // reported at the SELECT CASE line, which is where the block opens; other
                        // faults are reported at their own line.
                        if (item.message.rfind("Missing END SELECT", 0) == 0)
                            add(n, "SELECT CASE without END SELECT (the player reports " + Quoted(item.message) + "; an empty line ends the block)");
                        else
                            add(item.line, "the player reports " + Quoted(item.message));
                    } else if (item.kind == SelectScan::Item::Case && item.typeMismatch) {
                        add(item.line, "the player reports \"CASE type must match SELECT CASE type.\"");
                    }
                }
                mark(s.endLine);
                within(n, s.endLine, "SELECT CASE");
            } else if (name == "FOR" || (name == "ON" && IsOnTimer(line))) {
                bool isFor = name == "FOR";
                BlockScan s = ScanBlock(plan.Blocks(), n, isFor ? Loop::For : Loop::Timer);
                if (s.missingEnd)
                    add(n, isFor ? "FOR without NEXT (the player reports \"Missing NEXT statement in a FOR loop.\"; an empty line ends the block)"
                                 : "ON TIMER without END TIMER (the player reports \"Missing END TIMER in an ON TIMER block.\"; an empty line ends the block)");
                else {
                    mark(s.endLine);
                    // ON TIMER is left out of the losing blocks, so a RETURN inside it draws no
                    // finding about a lost value.
                    if (isFor) within(n, s.endLine, "FOR");
                }
            }
        }
        for (size_t n = 1; n <= lines.size(); ++n) {
            if (consumed[n]) continue;
            // These three must be set before Line runs. text_ points into the plan or at the IFL
            // line's text, so both have to stay alive through the loop.
            n_ = here(n);
            text_ = &textOf(n);
            block_ = losing[n];
            // Caught line by line, so one line that is too deep does not end the check of the
            // lines after it. Findings already added for that line stay.
            try {
                Line(plan, n);
            } catch (const std::bad_alloc&) {
                // The forms of the line's long texts pass the memory budget,
                // as they would when the player runs it.
                Add("the line nests long texts too deeply for the memory budget (the player reports \"OutOfMemoryException\")");
            }
        }
    }

private:
    Engine& e_;
    const CheckContext& g_;
    const std::string& location_;
    std::vector<Finding>& out_;
    size_t n_ = 0;                     // the line being checked
    // Null until Lines sets it, and Add dereferences it, so Add may be called from the second pass
    // but not before.
    const std::string* text_ = nullptr;
    const char* outerBlock_ = nullptr;  // the block around an IFL's statement
    const char* block_ = nullptr;       // the FOR or SELECT CASE around the line

    void Add(std::string message) { out_.push_back({location_, n_, *text_, std::move(message)}); }

    // Takes a line number from 1, while plan.keyword counts from 0. A negative keyword index gives
    // null.
    const KeywordRow* RowOf(const ScriptPlan& plan, size_t n) const {
        int k = plan.keyword[n - 1];
        return k >= 0 ? e_.Keywords()[size_t(k)] : nullptr;
    }
    // Cutting the second word at "(" accepts "SELECT CASE(a)" as well as "SELECT CASE a".
    // IsOnTimer does the same for TIMER.
    static bool IsSelectCase(const std::string& line) {
        return EqualsNoCase(FieldBefore(NthField(line, " ", 2), '('), "CASE");
    }
    static bool IsOnTimer(const std::string& line) {
        return EqualsNoCase(FieldBefore(NthField(line, " ", 2), '('), "TIMER");
    }
    // Slot 0 and null slots are passed over. The return type is part of the match: 0 for a method
    // called as a line, 1 for a number function, 2 for a text function. The pointer belongs to the
    // engine's table.
    const KLMethod* MethodNamed(std::string_view name, int returnType) const {
        const auto& methods = e_.Methods();
        for (size_t j = 1; j < methods.size(); ++j)
            if (methods[j] && methods[j]->ReturnType == returnType && EqualsNoCase(methods[j]->Name, name))
                return methods[j].get();
        return nullptr;
    }

    // Picks the check by keyword. Several branches read args, the line after the keyword and one
    // separator: for "DIM a(5)" Mid starts at 3 + 2 = 5 and gives "a(5)".
    void Line(const ScriptPlan& plan, size_t n) {
        const std::string& line = plan.lines[n - 1];
        int k = plan.keyword[n - 1];
        if (k == ScriptPlan::kEmptyKeyword) return;
        const KeywordRow* row = RowOf(plan, n);
        // SELECT and ON are keywords here just with CASE or TIMER after them; otherwise the line
        // is treated as a possible method call.
        if (!row || (row->name == "SELECT" && !IsSelectCase(line)) || (row->name == "ON" && !IsOnTimer(line))) {
            MethodCall(line);
            return;
        }
        std::string_view name = row->name;
        const std::string args = Mid(line, Len(name) + 2);
        if (name == "LETS" || name == "LETN") {
            // Without the separator there is no value to check, so the finding names the whole
            // argument as the variable and the branch ends here.
            if (args.find('\x1e') == std::string::npos) {
                Add(std::string(name) + " without its separator {RS}: the line stores " + (name == "LETN" ? "0" : "\"\"") +
                    " in a variable named " + Quoted(Trim(args)) + " (passed over in silence; inside IFL write " +
                    std::string(name) + " name{RS}value)");
                return;
            }
            std::string target = NthField(args, "\x1e", 1), expression = NthField(args, "\x1e", 2);
            // Cutting at "(" lets an array element be judged by its base name: a$(3) is tested as
            // a$ and draws no finding.
            std::string variable = Trim(NthField(target, "(", 1));
            if (name == "LETS" && !variable.empty() && variable.back() != '$')
                Add("LETS stores a text in " + variable + ", which has no $: " + variable + "$ is another variable (passed over in silence)");
            Expr(expression);
            if (name == "LETN") Element(Trim(target));
        } else if (name == "DIM") {
            // For "a(10)" the second field is "10)", and dropping its last character leaves the
            // size, 10. The Trim matters: a trailing blank would be dropped in place of the
            // parenthesis.
            std::string size = NthField(Trim(args), "(", 2);
            Expr(Mid(size, 1, Len(size) - 1));
        } else if (name == "IF") {
            std::string left, right;
            bool ok = SplitCondition(args, left, right);
            // The right side still ends in " THEN", and its five characters are cut before it is
            // checked. An IFL condition has no THEN and is passed whole.
            Condition(args, left, Mid(right, 1, Len(right) - 5), ok);
        } else if (name == "IFL") {
            std::string cond = NthField(args, "\x1d", 1), left, right;
            bool ok = SplitCondition(cond, left, right);
            Condition(cond, left, right, ok);
            std::string statement = NthField(line, "\x1d", 2);
            // The statement gets a plan and a Checker of its own. Passing n_ and text_ sends its
            // findings to the IFL line, and passing block_ keeps a RETURN in it known as inside
            // the surrounding FOR or SELECT CASE.
            if (auto p = e_.Plan(statement)) {
                Checker inner(e_, g_, location_, out_, block_);
                inner.Lines(*p, n_, text_);
            }
        } else if (name == "SELECT") {
            // "SELECT CASE " is 12 characters long, so the selector begins at 13. In the ON branch
            // "ON TIMER " is 9 long, hence 10.
            Expr(Mid(line, 13));
        } else if (name == "FOR") {
            std::string bounds = NthField(args, "=", 2);
            Expr(NthField(bounds, " to ", 1));
            Expr(NthField(bounds, " to ", 2));
        } else if (name == "ON") {
            Expr(Mid(line, 10));
        } else if (name == "RETURN") {
            // Applies to functions alone, that is a return type above 0, and to a RETURN that has
            // a value; a bare RETURN has nothing to lose.
            if (block_ && g_.returnType > 0 && !Trim(args).empty())
                Add("RETURN inside " + std::string(block_) + " gives the caller " + (g_.returnType == 1 ? "0" : "\"\"") +
                    ", not its value (passed over in silence: only IF and IFL pass a value up)");
            Expr(Trim(args));
        } else if (name == "GOTOCARD") {
            std::string t = Trim(args);
            // The card range can be tested for a plain number only; the value of an expression is
            // known when the script runs. Either way the text goes on to Expr.
            if (IsNumeric(t)) {
                int64_t c = TruncToInt(Val(t));
                if (c < 1 || c > g_.cards)
                    Add("GOTOCARD to card " + std::to_string(c) + ", which the game does not have (the player reports \"Invalid card: " +
                        std::to_string(c) + "\")");
            }
            Expr(t);
        } else if (name == "PLAYSOUND" || name == "LOOPSOUND") {
            std::string sound;
            // A name put together from variables cannot be looked up, so the test is limited to a
            // single literal.
            if (Literal(args, sound) && !Named(g_.sounds, sound))
                Add("no sound is named " + Quoted(sound) + DidYouMean(sound, Views(g_.sounds)) +
                    (name == "PLAYSOUND" ? " (the player reports \"Sound \\\"" + sound + "\\\" can't be found.\")"
                                         : " (passed over in silence: the sound last played loops)"));
            Expr(args);
        } else {
            ArgumentSet units = GameMethods::BreakUpByUnit(args);
            // Empty arguments are counted as 0 units here, whatever the split of an empty text
            // returns.
            Units(*row, args.empty() ? 0 : units.Count());
            // The suffix must follow something, so a command named just SPRITE would not qualify.
            if (name.size() > 6 && name.substr(name.size() - 6) == "SPRITE") SpriteUnits(name, units);
            if (name == "PUSHBUTTON" || name.substr(0, 9) == "SETBUTTON") ButtonUnit(units.Arg(1));
            if (!args.empty())
                for (size_t u = 1; u <= units.Count(); ++u) Expr(units.Arg(u));
        }
    }

    static bool Named(const std::vector<std::string>& names, const std::string& name) {
        for (const auto& n : names)
            if (EqualsNoCase(n, name)) return true;
        return false;
    }

    // Tests constant slots, and for the two creating commands a literal sprite name in unit 2.
    // Variables in either place pass without a finding.
    void SpriteUnits(std::string_view name, const ArgumentSet& units) {
        std::string slot = Trim(units.Arg(1));
        if (IsNumeric(slot)) {
            int64_t s = TruncToInt(Val(slot));
            if (s < 1 || s > 100)
                Add("sprite slot " + std::to_string(s) + " cannot exist: the slots are 1 to 100 (the player reports \"Invalid sprite number: " +
                    std::to_string(s) + "\")");
        }
        std::string sprite;
        if ((name == "CREATESPRITE" || name == "RECREATESPRITE") && Literal(units.Arg(2), sprite) && !Named(g_.sprites, sprite))
            Add("the sprite library has no sprite named " + Quoted(sprite) + DidYouMean(sprite, Views(g_.sprites)));
    }

    // A command given fewer or more units than it takes.
    void Units(const KeywordRow& row, size_t given) {
        // A maxUnits of 0 switches the count test off for that command. With 2 to 4 units allowed,
        // 1 and 5 are reported, and both limits are accepted.
        if (row.maxUnits == 0 || (given >= row.minUnits && given <= row.maxUnits)) return;
        std::string takes = row.minUnits == row.maxUnits ? std::to_string(row.minUnits)
                                                         : std::to_string(row.minUnits) + " to " + std::to_string(row.maxUnits);
        Add(std::string(row.name) + " takes " + takes + " units (separated by |), given " + std::to_string(given) +
            (given < row.minUnits ? " (passed over in silence: a missing unit reads as 0 or empty)"
                                  : " (passed over in silence: the extra units are never read)"));
    }

    void ButtonUnit(const std::string& unit) {
        std::string b = Trim(unit);
        if (!IsNumeric(b)) return;
        int64_t n = TruncToInt(Val(b));
        // The limit is the smaller of 8 and the card's own number. With 5 buttons, 6 is reported
        // against the card; with 12, the limit is 8 and 9 is reported against the range 1 to 8.
        int count = g_.buttons < 8 ? g_.buttons : 8;
        if (n < 1 || n > count)
            Add("button " + std::to_string(n) + " cannot exist here: " +
                (g_.buttons < 8 ? "the card has " + std::to_string(g_.buttons) + " buttons" : std::string("the buttons are 1 to 8")) +
                " (the player reports \"Invalid button number: " + std::to_string(n) + "\")");
    }

    // A line that no keyword takes: a method call, or the syntax error.
    void MethodCall(const std::string& line) {
        // The name ends at the first "(" or blank, whichever comes first: "Foo 3|4" gives Foo, and
        // the arguments start one character after it. A method called as a line separates them
        // with |, unlike functions, which use commas.
        std::string_view name = FieldBefore(FieldBefore(line, '('), ' ');
        if (const KLMethod* m = MethodNamed(name, 0)) {
            std::string args = Mid(line, Len(name) + 2);
            ArgumentSet a = GameMethods::BreakUpByUnit(args);
            if (!m->ArgumentsFit(a, args))
                Add("method " + m->Name + " takes " + std::to_string(m->Parameters.empty() ? 0 : CountFields(m->Parameters, ",")) +
                    " arguments, given " + std::to_string(args.empty() ? 0 : a.Count()) +
                    " (the player reports \"Invalid number of arguments\")");
            for (size_t u = 1; u <= a.Count() && !args.empty(); ++u) Expr(a.Arg(u));
            return;
        }
        // Block words that reach this point were claimed by no scan in the first pass. They are
        // tested before the functions and the unknown command, so the finding names the block
        // fault.
        std::string word = std::string(FieldBefore(line, ' '));
        if (EqualsNoCase(word, "ELSE")) Add("ELSE outside an IF or SELECT CASE block" + std::string(kSyntax));
        else if (EqualsNoCase(word, "CASE")) Add("CASE before its SELECT CASE" + std::string(kSyntax));
        else if (EqualsNoCase(word, "NEXT")) Add("NEXT without its FOR" + std::string(kSyntax));
        else if (EqualsNoCase(word, "END")) Add(Trim(line) + " without the block it ends" + std::string(kSyntax));
        else if (MethodNamed(name, 1) || MethodNamed(name, 2))
            Add(std::string(name) + " is a function: a line cannot call it" + std::string(kSyntax));
        else {
            // Suggestions are drawn from the keywords and the game's methods together.
            std::vector<std::string_view> known = KeywordOrder();
            for (const auto& m : g_.methods) known.push_back(m);
            Add("unknown command " + std::string(name) + DidYouMean(name, known) + std::string(kSyntax));
        }
    }

    // Stops at the first fault, so one mistake gives one finding. In "a = 1 AND b = 2" the right
    // operand holds AND, and Expr would report that word a second time.
    void Condition(const std::string& cond, const std::string& left, const std::string& right, bool ok) {
        if (!ok) {
            Add("the condition has no comparison (the player reports \"Can't determine operator: " + cond + "\")");
            return;
        }
        if (std::string_view word = LoneWord(cond, {"AND", "OR"}); !word.empty()) {
            Add("a condition holds one comparison: " + std::string(word) +
                " is not an operator (passed over in silence: the comparison takes the rest of the line as its operand; nest the tests instead)");
            return;
        }
        if (IsStringExpression(left) != IsStringExpression(right)) {
            Add("a text is compared with a number (the player reports \"Can't use two different types in IF THEN command.\")");
            return;
        }
        Expr(left);
        Expr(right);
    }

    // The assignment target of LETN: an array element needs its array.
    void Element(const std::string& target) {
        // Without a closing parenthesis the target is a plain variable, which needs no DIM.
        if (target.empty() || target.back() != ')') return;
        std::string base = Lowercase(NthField(target, "(", 1));
        // These five names are accepted as assignment targets without a DIM.
        for (const char* special : {"windowleft", "windowtop", "currentcard", "spritex", "spritey"})
            if (base == special) return;
        if (!g_.arrays.count(Fold(NthField(target, "(", 1))))
            Add("no DIM of the game makes the array " + NthField(target, "(", 1) +
                " (the player reports \"Tried to access uninitialized array.\")");
    }

    // An expression, as Math or ProcessString would take it. The texts of
    // its operands and arguments are read as parts of it, not copied, so a
    // line nested deep around a long text costs its own length.
    void Expr(std::string_view text) {
        if (TrimView(text).empty()) return;
        size_t quotes = 0;
        for (char ch : text) quotes += ch == '"';
        // An odd count means an open quote. Returning here matters because the later steps flip an
        // in-quote flag at each mark and would take text for code.
        if (quotes % 2) {
            Add("a quote is not closed (passed over in silence: the open text is dropped)");
            return;
        }
        if (IsStringExpression(text)) {
            std::vector<std::string_view> operands;
            // Returns false when a parenthesis stays open. Operands are collected first and
            // checked after the scan, so a broken expression gives that finding alone.
            if (!ScanStringExpression(text, [](std::string_view) {}, [&](std::string_view op) { operands.push_back(op); })) {
                Add("a parenthesis is not closed (the player reports \"Missing closing parenthesis.\")");
                return;
            }
            for (std::string_view op : operands) TextOperand(op);
            return;
        }
        // Parentheses inside quotes do not count. "(1+2" ends at depth 1 and is reported;
        // "(1+2)*3" returns to 0.
        int depth = 0;
        bool inQuote = false;
        for (char ch : text) {
            if (ch == '"') inQuote = !inQuote;
            else if (!inQuote && ch == '(') ++depth;
            else if (!inQuote && ch == ')') --depth;
        }
        if (depth > 0) {
            Add("a parenthesis is not closed (passed over in silence: the rest of the line joins the operand)");
            return;
        }
        // Must come before the plan is made: "7 MOD 3" would be read as 7, and the operands after
        // it would go unchecked without a word.
        if (std::string_view word = LoneWord(text, {"MOD", "AND", "OR", "NOT", "XOR"}); !word.empty()) {
            Add("there is no " + std::string(word) + " operator: " + Quoted(Trim(text)) +
                " is read as its first number (passed over in silence)");
            return;
        }
        auto plan = MathPlanOf(e_, std::string(text));
        for (const auto& op : plan->operands) NumberOperand(*op);
    }

    // This list is read from index 1, leaving out slot 0; the string_view overload below reads
    // from index 0.
    void Arguments(const std::vector<std::string>& args) {
        for (size_t k = 1; k < args.size(); ++k) Expr(args[k]);
    }
    void Arguments(const std::vector<std::string_view>& args) {
        for (std::string_view a : args) Expr(a);
    }

    // A wrong count does not stop the check: the arguments are still gone through, so faults
    // inside them are found in the same run.
    void FunctionCount(const KLMethod& m, const ArgumentSet& a, const std::string& args) {
        if (!m.ArgumentsFit(a, args))
            Add("function " + m.Name + " takes " + std::to_string(m.Parameters.empty() ? 0 : CountFields(m.Parameters, ",")) +
                " arguments, given " + std::to_string(args.empty() ? 0 : a.Count()) + " (the player reports \"Invalid number of arguments" +
                (m.ReturnType == 1 ? " passed to function \\\"" + m.Name + "\\\".\")" : "\")"));
        Arguments(a.Arguments);
    }

    void NumberOperand(const OperandInfo& info) {
        // Numbers, system values and plain variables need no check; what is left has a parenthesis
        // and is an array, a call or a group.
        if (info.val != 0 || info.isZeroText || info.system >= 0 || !info.hasParen) return;
        // The order decides the meaning: a name with a DIM and a non-empty index is an array even
        // if a function shares it. Built-in functions come next, then the game's methods, then a
        // bare group.
        if (!info.inner.empty() && g_.arrays.count(info.baseFolded)) {
            Expr(info.inner);
            return;
        }
        if (info.builtin) {
            Arguments(info.call.args);
            return;
        }
        if (const KLMethod* m = MethodNamed(info.base, 1)) {
            FunctionCount(*m, GameMethods::BreakUpByComma(info.inner), info.inner);
            return;
        }
        if (info.group) {
            Expr(info.groupInside);
            return;
        }
        std::vector<std::string_view> known = NumberFunctionOrder();
        for (const auto& m : g_.methods) known.push_back(m);
        Add("no function " + info.base + " is defined" + DidYouMean(info.base, known) +
            " (the player reports \"Unknown integer function.\")");
    }

    void TextOperand(std::string_view operand) {
        std::string_view op = TrimView(operand);
        size_t p = op.find('(');
        if (p == std::string_view::npos) return;  // a string variable
        std::string_view callText = op.substr(p + 1);
        // The text after "(" without its last character (the call's ")").
        const size_t chars = utf8::Length(callText);
        // Drops one whole character, not one byte, so a multi-byte last character is not split.
        // "a$,3)" has 5 characters and leaves "a$,3"; when nothing follows "(", the list is empty.
        std::string_view list = callText.substr(0, chars ? utf8::Offset(callText, chars - 1) : 0);
        // Built-in text functions are looked up before the game's methods, so a shared name is
        // checked as the built-in one.
        if (e_.FindText(op)) {
            Arguments(GameMethods::CommaPieces(list));
            return;
        }
        std::string base(op.substr(0, p));
        if (const KLMethod* m = MethodNamed(base, 2)) {
            // As the call passes them: the list without its ")", checked against the text after "(".
            FunctionCount(*m, GameMethods::BreakUpByComma(list), std::string(callText));
            return;
        }
        std::vector<std::string_view> known = TextFunctionOrder();
        for (const auto& m : g_.methods) known.push_back(m);
        Add("no string function " + base + " is defined" + DidYouMean(base, known) +
            " (the player reports \"Unknown string function.\")");
    }
};

}  // namespace

void CheckScript(Engine& e, const std::string& script, const std::string& location, const CheckContext& game,
                 std::vector<Finding>& out) {
    auto plan = e.Plan(script);
    if (!plan) return;
    // Findings already in out belong to earlier calls and keep their places; the sort starts at
    // this index.
    size_t from = out.size();
    Checker(e, game, location, out).Lines(*plan);
    std::stable_sort(out.begin() + std::ptrdiff_t(from), out.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// Adds to names without clearing it, so one set can gather several scripts; an array with two DIMs
// is held once.
void CollectArrays(Engine& e, const std::string& script, std::set<std::string>& names) {
    auto plan = e.Plan(script);
    if (!plan) return;
    for (size_t n = 0; n < plan->lines.size(); ++n) {
        int k = plan->keyword[n];
        if (k < 0 || e.Keywords()[size_t(k)]->name != "DIM") continue;
        // "DIM " is 4 characters long, so the name begins at 5. For "DIM a (10)" the first field
        // is "a ", and RTrim removes the blank before the name is folded.
        std::string rest = Trim(Mid(plan->lines[n], 5));
        names.insert(Fold(RTrim(NthField(rest, "(", 1))));
    }
}

}  // namespace kl::script
