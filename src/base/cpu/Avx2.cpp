/*
 * Answers whether AVX2 code may run, keeping the processor's answer in a static.
 */
#include "base/cpu/Avx2.h"

namespace kl::cpu {

bool HasAvx2() {
#if KL_HAVE_AVX2
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
#else
    return false;
#endif
}

}  // namespace kl::cpu
