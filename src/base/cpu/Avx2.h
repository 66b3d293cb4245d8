// The processor's 32-byte operations (AVX2). Not every x86-64 has them, so
// the build is for every x86-64 and a function written for them is compiled
// for them alone (KL_TARGET_AVX2) and called only when HasAvx2() says this
// processor has them. Where the compiler cannot compile one function for
// another processor, KL_HAVE_AVX2 is 0 and the plain steps are taken.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KL_HAVE_AVX2 1
#define KL_TARGET_AVX2 [[gnu::target("avx2")]]
#include <immintrin.h>
#else
#define KL_HAVE_AVX2 0
#define KL_TARGET_AVX2
#endif

namespace kl::cpu {

// Whether this processor has AVX2: asked of it once, the first time.
bool HasAvx2();

}  // namespace kl::cpu
