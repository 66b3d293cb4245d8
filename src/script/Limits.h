// Bounds on what a runaway script can make: a text that keeps doubling or an
// array that keeps growing stops with an out-of-memory fault (reported like
// any fault of the engine) long before it could exhaust the machine.
#pragma once

#include <cstddef>
#include <new>

namespace kl {

constexpr size_t kMaxTextBytes = size_t(64) << 20;       // one string value
constexpr size_t kMaxArrayElements = size_t(16) << 20;   // one numeric array (128 MiB)

// One budget for everything a script can grow, taken together: the texts of
// all string variables, the numeric arrays, the field's text and the sprites'
// prepared pictures. 1 GiB is far above any real game (a few MiB) and below
// what a desktop machine can give. The operations that build large results
// (concatenation, REPLACEALL$, PRINT, APPENDARRAY and DIM, scaled and repeated
// sprite pictures) ask script::Engine::CheckGrowth before they allocate; a
// growth that would pass the budget is an out-of-memory fault. Results under
// kBudgetCheckFrom are let through without counting, so that ordinary
// statements cost nothing, until together they reach it: then they are
// counted as one.
constexpr size_t kMemoryBudgetBytes = size_t(1) << 30;
constexpr size_t kBudgetCheckFrom = size_t(1) << 20;

inline void CheckTextSize(size_t bytes) {
    if (bytes > kMaxTextBytes) throw std::bad_alloc();
}

}  // namespace kl
