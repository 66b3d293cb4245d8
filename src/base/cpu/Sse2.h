// The processor's 16-byte operations (SSE2): every x86-64 has them, so code
// uses them wherever the build targets them (KL_HAVE_SSE2) and takes plain
// steps elsewhere.
#pragma once

#if defined(__SSE2__)
#define KL_HAVE_SSE2 1
#include <emmintrin.h>
#else
#define KL_HAVE_SSE2 0
#endif
