// The bound on nested runs: script runs, numeric and string expressions each
// count one level while they run. A method or function that calls itself
// without end, or an expression nested without end, stops at kMaxNesting with
// a StackOverflowError (reported by the nearest fault handler) instead of
// overflowing the thread's stack.
#pragma once

#include "script/Engine.h"
#include "script/Faults.h"

namespace kl {

// Measured by bench/nesting_stack: a level takes about 0.6-0.8 KiB of stack in
// a release build and 3.4 KiB under AddressSanitizer. 1000 levels (500 nested
// calls of a user method or function; games nest a handful) take under
// 1 MiB, or 3.4 MiB under AddressSanitizer, of the main thread's 8 MiB and
// leave room for the error alert shown from the deepest level.
constexpr int kMaxNesting = 1000;
// Expressions may nest a little further, so that an endless recursion of
// runs is stopped at a run (and reported by the runner that started it).
constexpr int kMaxExpressionNesting = kMaxNesting + 200;

class NestingGuard {
public:
    NestingGuard(script::Engine& e, int limit) : w_(e) {
        if (w_.runDepth >= limit) throw StackOverflowError("too deep a nesting of script runs");
        ++w_.runDepth;
    }
    ~NestingGuard() { --w_.runDepth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    script::Engine& w_;
};

}  // namespace kl
