// Parsed forms of script texts, cached by the text itself, so that a script,
// a loop body or an expression that runs again is not cut up again. Every
// cache has a memory budget: when it is spent the cache starts afresh (forms
// still in use stay alive through their shared pointers).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Compiler.h"
#include "script/Arithmetic.h"
#include "script/Arguments.h"
#include "script/BlockScan.h"
#include "script/Builtin.h"
#include "script/VariableStores.h"

namespace kl {

struct KLMethod;

// A cache's stamp: a number no other cache, or the same cache before its
// last Clear, has had.
inline uint64_t NextCacheStamp() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <typename T>
class TextCache {
public:
    explicit TextCache(size_t budget) : budget_(budget) {}

    // The cached form of text, or null.
    std::shared_ptr<T> Find(std::string_view text) const {
        auto it = map_.find(text);
        return it == map_.end() ? nullptr : it->second;
    }
    // Keeps form as the form of text, unless it is too big to keep.
    // T::Bytes() estimates the memory a form holds.
    void Keep(std::string_view text, const std::shared_ptr<T>& form) {
        size_t cost = 2 * text.size() + form->Bytes() + kEntryOverhead;
        if (cost > budget_ / 8) return;
        Charge(cost);
        map_.emplace(std::string(text), form);
    }
    // Counts memory that a cached form has taken on later.
    void Charge(size_t bytes) {
        bytes_ += bytes;
        if (bytes_ > budget_) Clear();
    }
    void Clear() {
        map_.clear();
        bytes_ = 0;
        stamp_ = NextCacheStamp();
    }
    // A number no other cache, or this one before its last Clear, has had:
    // a form kept outside the cache is known to be current while it holds.
    uint64_t Stamp() const { return stamp_; }
    size_t size() const { return map_.size(); }
    size_t bytes() const { return bytes_; }

private:
    static constexpr size_t kEntryOverhead = 96;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<T>, Hash, std::equal_to<>> map_;
    size_t bytes_ = 0;
    size_t budget_;
    uint64_t stamp_ = NextCacheStamp();
};

// What a command branch keeps about one line of a script between runs; each
// branch derives its own.
struct LinePlan {
    virtual ~LinePlan() = default;
};

using NumSlot = VarSlot<double>;
using StrSlot = VarSlot<std::string>;
using ArraySlot = VarSlot<std::shared_ptr<KLNumArray>>;

// What a constant's exists mark points at: a constant always exists.
inline constexpr bool kAlwaysExists = true;

// An array element that a held LETN line reads or writes: the array's slot
// (DIM puts a new array in the same slot, so the array is read through it
// every time; a slot whose array does not exist holds none), and the index:
// a constant or a numeric variable's value, with its exists mark. An operand
// (not a target) also keeps the exists mark of the numeric variable named by
// its whole text, which comes before the array in GetVariable's order.
struct HeldElement {
    ArraySlot* array = nullptr;
    const double* index = nullptr;
    const bool* indexExists = &kAlwaysExists;
    const bool* shadow = nullptr;
    // The element, or null when the index variable or the array does not
    // exist, the whole text names a numeric variable, or the index, as
    // TruncToInt takes it, is out of the array's bounds.
    KL_ALWAYS_INLINE double* At() const {
        if (!*indexExists || (shadow && *shadow)) return nullptr;
        KLNumArray* arr = array->value.get();
        if (!arr) return nullptr;
        const double v = *index;
        std::vector<double>& elements = arr->thearray;
        // TruncToInt(v) in 1..size, NaN outside.
        if (!(v >= 1.0 && v < double(elements.size()) + 1.0)) return nullptr;
        return elements.data() + (size_t(int(v)) - 1);
    }
};

// A LETN line whose expression QuickMath takes as a number, one operand or
// two joined by +, - or *, kept as the slots of its values: while the
// target and the variables read exist, the line costs the arithmetic alone
// (script/Variables.cpp takes them). A line whose target or operands are
// array elements with such an index keeps them as HeldElements (kind
// Elements); Cmd_LETN runs it, not the run loop.
struct InlineLet {
    enum class Kind : unsigned char { None, Plain, Elements };
    Kind kind = Kind::None;
    bool tried = false;         // taken (or found not to be takeable) once
    double* target = nullptr;
    const double* a = nullptr;  // operands: a variable's value, or one of the constants below
    const double* b = nullptr;
    // The exists marks of target, a and b (a constant's always holds).
    const bool* targetExists = &kAlwaysExists;
    const bool* aExists = &kAlwaysExists;
    const bool* bExists = &kAlwaysExists;
    char op = 0;                // 0: the value of a alone
    double ka = 0, kb = 0;
    HeldElement elementTarget, elementA, elementB;  // array null: not an element
    double kIndex[3] = {0, 0, 0};                   // constant indexes
    const std::string* name = nullptr;              // the target as the trace names it (its array's, for an element)
    // Taken only from a plan in its place (a and b may point into it).
    InlineLet() = default;
    InlineLet(const InlineLet&) : InlineLet() {}
    InlineLet& operator=(const InlineLet&) = delete;
    // Whether the variables the line names all exist (so that GetVariable
    // would read them, and SetVariable store into them).
    KL_ALWAYS_INLINE bool Ready() const { return bool(*targetExists & *aExists & *bExists); }
    // What QuickMath and Assign do on the values taken, for a line without
    // elements.
    KL_ALWAYS_INLINE void Run() const {
        const double x = *a, y = *b;
        *target = Arithmetic(op, x, y);
    }
};

// A script text cut into lines once, with each line's keyword branch and the
// plans its branches make. Every run of the script, and of the block bodies
// within it, reads these same lines: a body is a range of them, not a copy.
struct ScriptSource {
    std::vector<std::string> lines;
    // Index into the keyword table, ScriptPlan::kNoKeyword or kEmptyKeyword.
    std::vector<int16_t> keyword;
    // Where each line's argument text starts (bytes), for a line with a keyword.
    std::vector<uint32_t> argOffset;
    // What the block scans test of each line (LineMarks).
    std::vector<uint16_t> marks;
    // Filled by the branches on the first run of a line.
    std::vector<std::unique_ptr<LinePlan>> plans;
    // A LETN line's kept values (in its plan, which the source holds), once
    // it has them, for the run loop to do without calling the branch; null
    // for every other line.
    std::vector<const InlineLet*> inlineLets;
    size_t Bytes() const;
};

// The lines a run goes through: the whole of a script, or the range of
// lines of a block's branch or body. A branch collected with its final
// Chr(13) (the ELSE lines) ends with one more, empty line (extraEmpty).
// Each line of a source is run within one range only (a range's runs jump
// over the lines of the ranges its blocks make, and a block makes its
// ranges once), so a line's plan in the source is that range's plan of it.
struct ScriptPlan {
    std::shared_ptr<ScriptSource> src;
    size_t begin = 0;  // the first line's index in src
    std::span<const std::string> lines;
    std::span<const int16_t> keyword;
    std::span<const uint32_t> argOffset;
    std::span<const uint16_t> marks;
    std::span<std::unique_ptr<LinePlan>> plans;
    std::span<const InlineLet*> inlineLets;
    bool extraEmpty = false;
    static constexpr int16_t kNoKeyword = -1;
    static constexpr int16_t kEmptyKeyword = -2;

    ScriptPlan(std::shared_ptr<ScriptSource> source, size_t first, size_t count, bool extra = false)
        : src(std::move(source)),
          begin(first),
          lines(src->lines.data() + first, count),
          keyword(src->keyword.data() + first, count),
          argOffset(src->argOffset.data() + first, count),
          marks(src->marks.data() + first, count),
          plans(src->plans.data() + first, count),
          inlineLets(src->inlineLets.data() + first, count),
          extraEmpty(extra) {}
    // The range of lines from (1-based, within this one) first, count lines long.
    // A block keeps its ranges in the plan of its own line, which the source
    // holds: a range does not hold the source (it would hold itself and never
    // be freed). While a range runs, the run of the script it is taken from
    // holds the source.
    std::shared_ptr<ScriptPlan> Range(size_t first, size_t count, bool extra = false) const {
        return std::make_shared<ScriptPlan>(std::shared_ptr<ScriptSource>(std::shared_ptr<ScriptSource>(), src.get()),
                                            begin + first - 1, count, extra);
    }
    // The lines as the block scans read them.
    BlockLines Blocks() const { return {lines, marks}; }
    size_t Bytes() const { return sizeof(*this) + (begin == 0 ? src->Bytes() : 0); }
};

struct MathPlan;
struct StringOperand;

// The arguments of a call of a user function as its operand keeps them: cut
// at their commas once, each parsed as a number when first evaluated so.
struct CallArguments {
    ArgumentSet cut;
    mutable std::vector<std::shared_ptr<MathPlan>> math;  // by argument, from index 1
    size_t Bytes() const {
        size_t n = 64;
        for (const auto& a : cut.Arguments) n += a.size() + sizeof(std::string) + sizeof(void*);
        return n;
    }
};

// One operand of a numeric expression, as GetVariable recognises it.
struct OperandInfo {
    std::string text;
    double val = 0;          // Val(text)
    bool isZeroText = false; // text is exactly "0"
    std::string folded;      // the variable key of text
    NumSlot* num = nullptr;  // its slot among the numeric variables (none for a number or "0")
    int system = -1;         // the system value the whole text names, or -1
    bool hasParen = false;
    std::string base, inner; // before the first "(", the argument list
    std::string baseFolded;
    ArraySlot* array = nullptr;  // the slot of base among the arrays (none without an argument list)
    const NumberRow* builtin = nullptr;  // the built-in function the text starts with
    // A built-in function that GetVariable reaches once the text names no
    // numeric variable and its base no array (no number, "0" or system value).
    bool builtinAfterStores = false;
    Call call;               // its operand, argument text and arguments (for a built-in)
    bool group = false;      // starts with "(" and ends with ")"
    std::string groupInside;
    // The parsed form of inner (an array index), made when first needed.
    mutable std::shared_ptr<MathPlan> innerPlan;
    // The arguments of a user function call (made when first called so).
    mutable std::shared_ptr<CallArguments> userArgs;
    // The user function base named (userAt its index, 0: none) as found in
    // the engine's run userEpoch (script::Engine::runEpoch).
    mutable KLMethod* userMethod = nullptr;
    mutable size_t userAt = 0;
    mutable uint64_t userEpoch = 0;
    size_t Bytes() const;
};

// A numeric expression cut into operands and operators, folded from the left.
struct MathPlan {
    bool isNumber = false;
    double number = 0;
    std::vector<std::shared_ptr<OperandInfo>> operands;
    std::vector<char> ops;  // '+', '-', '*', '/'
    // A number, or operands that are numbers, variables or array elements
    // (no group, no function yet known): a plan that QuickMath may compute.
    bool quick = false;
    // No operand has a parenthesis: QuickMath never goes deeper than the plan.
    bool flat = false;
    // How QuickMath takes a quick plan: the number, one operand, two joined
    // by op (not a division), or the fold of QuickFold.
    enum class Shape : unsigned char { Number, One, Two, Fold } shape = Shape::Fold;
    char op = 0;
    size_t Bytes() const { return operands.size() * 24 + ops.size(); }
};

// A string expression: literals and operands in order.
struct StringPlan {
    struct Item {
        bool literal;
        std::string text;
        mutable std::shared_ptr<StringOperand> form;  // an operand's, made when first needed
    };
    std::vector<Item> items;
    bool unbalanced = false;  // the operands' parentheses do not balance
    bool single = false;      // one operand alone, its parentheses balanced
    size_t Bytes() const;
};

// What GetStringVariable finds out about an operand text once; the variable
// test still runs every time, since variables come and go.
struct StringOperand {
    std::string folded;  // the trimmed operand as a variable key
    StrSlot* str = nullptr;  // its slot among the string variables
    const TextRow* builtin = nullptr;
    Call call;
    std::string callText;  // after its first "(" to the end; the whole operand without "("
    std::string base;      // before the first "(": the name of a user function
    size_t Bytes() const;
};

struct ScriptCaches {
    TextCache<ScriptPlan> scripts{32u << 20};
    TextCache<MathPlan> math{8u << 20};
    TextCache<StringPlan> strings{8u << 20};
    TextCache<OperandInfo> operands{8u << 20};
    TextCache<StringOperand> stringOperands{8u << 20};
    void Clear() {
        scripts.Clear();
        math.Clear();
        strings.Clear();
        operands.Clear();
        stringOperands.Clear();
    }
};

}  // namespace kl
