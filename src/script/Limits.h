// Bounds on what a runaway script can make: a text that keeps doubling or an
// array that keeps growing stops with an out-of-memory fault (reported like
// any fault of the engine) long before it could exhaust the machine.
#pragma once

#include <cstddef>
#include <new>

namespace kl {

constexpr size_t kMaxTextBytes = size_t(64) << 20;       // one string value
constexpr size_t kMaxArrayElements = size_t(16) << 20;   // one numeric array (128 MiB)

inline void CheckTextSize(size_t bytes) {
    if (bytes > kMaxTextBytes) throw std::bad_alloc();
}

}  // namespace kl
