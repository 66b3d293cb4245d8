// The hints the player gives the compiler about inlining. Each means nothing
// to the program's behaviour: where the compiler has no such hint it is left
// out, and the code is the same program.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define KL_ALWAYS_INLINE [[gnu::always_inline]]
#define KL_NOINLINE [[gnu::noinline]]
// Inlines every call inside the function (a hot loop that calls templates).
#define KL_FLATTEN [[gnu::flatten]]
#elif defined(_MSC_VER)
#define KL_ALWAYS_INLINE [[msvc::forceinline]]
#define KL_NOINLINE [[msvc::noinline]]
#define KL_FLATTEN
#else
#define KL_ALWAYS_INLINE
#define KL_NOINLINE
#define KL_FLATTEN
#endif
