#include "formats/pict/PackBits.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Compiler.h"
// A 32-byte step for processors that have it, chosen at run time.
#include "base/cpu/Avx2.h"
#include "base/cpu/Sse2.h"

namespace kl {

namespace {

// The 32 bytes of a packet whose flag is at[0]: those after the flag, or
// (repeat == -1) the byte after it 32 times.
struct Write32 {
    static void run(const uint8_t* at, int64_t repeat, uint8_t* to) {
        const uint8_t* from = at + 1;
#if KL_HAVE_SSE2
        const __m128i mask = _mm_set1_epi32(int(repeat));
        const __m128i same = _mm_set1_epi8(char(from[0]));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_or_si128(_mm_and_si128(mask, same), _mm_andnot_si128(mask, a)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16),
                         _mm_or_si128(_mm_and_si128(mask, same), _mm_andnot_si128(mask, b)));
#else
        const uint64_t m = uint64_t(repeat);
        const uint64_t same = uint64_t(from[0]) * 0x0101010101010101u;
        for (int k = 0; k < 32; k += 8) {
            uint64_t v;
            std::memcpy(&v, from + k, 8);
            v = (same & m) | (v & ~m);
            std::memcpy(to + k, &v, 8);
        }
#endif
    }
};

#if KL_HAVE_AVX2
// The same in one 32-byte block, blended by the flag's sign bit.
KL_TARGET_AVX2 void Write32Avx2(const uint8_t* at, uint8_t* to) {
    const __m256i literal = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i same = _mm256_set1_epi8(char(at[1]));
    // From memory, not from the flag already in a register (one operation fewer).
    const __m256i sign = _mm256_broadcastb_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(literal, same, sign));
}

struct Write32Wide {
    static void run(const uint8_t* at, int64_t, uint8_t* to) { Write32Avx2(at, to); }
};
#endif

}  // namespace

namespace {

// |flag| + 1 for each flag byte: the bytes of its run.
constexpr auto kRunLength = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int flag = int8_t(b);
        t[size_t(b)] = uint8_t((flag < 0 ? -flag : flag) + 1);
    }
    return t;
}();

// Where one row's fast unpacking has got to.
struct Cursor {
    const uint8_t* q;     // the next flag byte
    const uint8_t* stop;  // q < stop: q < end, and more than 160 bytes may be read from q
    const uint8_t* end;   // of the packed data
    uint8_t* w;           // the next byte to write
    uint8_t* wend;        // of the row

    Cursor(std::string_view packed, size_t readable, uint8_t* out, size_t outLen, size_t unit)
        : q(reinterpret_cast<const uint8_t*>(packed.data())), end(q + packed.size()), w(out), wend(out + outLen) {
        // Block writes only for byte units away from the end of what may be read.
        stop = q + (unit == 1 && readable > 160 ? std::min(packed.size(), readable - 160) : 0);
    }
    bool fast() const { return q < stop && w < wend; }

    // One packet, with no test of its length against the ends: 32 bytes are
    // written for any run (and read for any literal), and more in blocks for
    // a longer one. Literals and repeats take the same steps (they alternate
    // in no order a branch predictor could learn): the 32 bytes after the
    // flag, or its next byte 32 times, chosen by mask. The next flag's place
    // depends only on this one's value, by the shortest chain of operations.
    // Leaves the fast loop (stop = q) for a packet cut short by the end of
    // the data.
    template <class Write>
    void step() {
        const uint8_t byte = *q;
        const int64_t flag = int8_t(byte);
        const int64_t repeat = flag >> 63;  // -1 for a repeat, else 0
        const size_t advance = size_t(flag < 0 ? 0 : flag) + 2;  // a repeat's one byte, or the literal
        const size_t len = kRunLength[byte];
        if (len > 32 || q + advance > end) [[unlikely]] {
            longStep(flag, len, advance);
            return;
        }
        Write::run(q, repeat, w);
        w += len;
        q += advance;
    }

    void longStep(int64_t flag, size_t len, size_t advance) {
        if (flag == -128) {
            ++q;
            return;
        }
        if (advance > size_t(end - q)) {
            stop = q;  // cut short: done by the careful steps
            return;
        }
        const uint8_t* from = q + 1;
        if (flag < 0) {
            uint8_t block[16];
            std::memset(block, *from, sizeof block);
            for (size_t k = 0; k < len; k += 16) std::memcpy(w + k, block, 16);
        } else {
            for (size_t k = 0; k < len; k += 16) std::memcpy(w + k, from + k, 16);
        }
        w += len;
        q += advance;
    }

    // The rest, near the end of the data or of the row, or in 2-byte units:
    // every length is tested.
    // out and packed as given to the constructor.
    KL_NOINLINE size_t finish(std::string_view packed, uint8_t* out, size_t outLen, size_t unit) {
        const auto* p = reinterpret_cast<const uint8_t*>(packed.data());
        const size_t n = packed.size();
        size_t in = size_t(q - p), o = size_t(w - out);
        while (o < outLen && in < n) {
            const int flag = int8_t(p[in++]);
            if (flag == -128) continue;
            if (flag >= 0) {
                const size_t bytes = size_t(flag + 1) * unit;
                if (bytes <= n - in && bytes <= outLen - o) {
                    // Whole 16-byte blocks while the input has them: the last
                    // one may write up to 15 bytes past the literal.
                    if (n - in >= bytes + 15) {
                        for (size_t k = 0; k < bytes; k += 16) std::memcpy(out + o + k, p + in + k, 16);
                    } else {
                        std::memcpy(out + o, p + in, bytes);
                    }
                    o += bytes;
                    in += bytes;
                    continue;
                }
                // A literal cut short by the end of the data or of the row.
                const size_t avail = std::min(bytes, n - in), take = std::min(avail, outLen - o);
                std::memcpy(out + o, p + in, take);
                o += take;
                in += avail;
                if (avail < bytes) break;
                continue;
            }
            if (n - in < unit) break;
            const size_t count = size_t(1 - flag);
            if (unit == 1) {
                const size_t take = std::min(count, outLen - o);
                uint8_t block[16];
                std::memset(block, p[in], sizeof block);
                for (size_t k = 0; k < take; k += 16) std::memcpy(out + o + k, block, 16);
                o += take;
                in += 1;
                continue;
            }
            for (size_t i = 0; i < count && o < outLen; ++i)
                for (size_t b = 0; b < unit && o < outLen; ++b) out[o++] = p[in + b];
            in += unit;
        }
        return std::min(o, outLen);
    }
};

// The fast steps, on copies of the cursors (the bytes written could alias
// the cursors' fields, which would then be stored and loaded for each packet).
template <class Write>
void RunOne(Cursor& cursor) {
    Cursor c = cursor;
    while (c.fast()) c.step<Write>();
    cursor = c;
}

template <class Write>
void RunPair(Cursor& first, Cursor& second) {
    Cursor a = first, b = second;
    for (;;) {
        // Apart, so that each is one predictable branch.
        if (a.q >= a.stop) [[unlikely]] break;
        if (a.w >= a.wend) [[unlikely]] break;
        if (b.q >= b.stop) [[unlikely]] break;
        if (b.w >= b.wend) [[unlikely]] break;
        a.step<Write>();
        b.step<Write>();
    }
    while (a.fast()) a.step<Write>();
    while (b.fast()) b.step<Write>();
    first = a;
    second = b;
}

#if KL_HAVE_AVX2
KL_TARGET_AVX2 KL_FLATTEN void RunOneAvx2(Cursor& c) { RunOne<Write32Wide>(c); }
KL_TARGET_AVX2 KL_FLATTEN void RunPairAvx2(Cursor& a, Cursor& b) { RunPair<Write32Wide>(a, b); }
bool gWide = cpu::HasAvx2();
#endif

}  // namespace

bool UseWideUnpacking(bool on) {
#if KL_HAVE_AVX2
    gWide = on && cpu::HasAvx2();
    return gWide;
#else
    (void)on;
    return false;
#endif
}

bool WideUnpacking() {
#if KL_HAVE_AVX2
    return gWide;
#else
    return false;
#endif
}

size_t UnpackBitsFast(std::string_view packed, size_t readable, uint8_t* out, size_t outLen, size_t unit) {
    Cursor c(packed, readable, out, outLen, unit);
#if KL_HAVE_AVX2
    if (gWide) RunOneAvx2(c);
    else
#endif
        RunOne<Write32>(c);
    return c.finish(packed, out, outLen, unit);
}

void UnpackBitsFastPair(UnpackJob& first, UnpackJob& second) {
    Cursor a(first.packed, first.readable, first.out, first.outLen, 1);
    Cursor b(second.packed, second.readable, second.out, second.outLen, 1);
#if KL_HAVE_AVX2
    if (gWide) RunPairAvx2(a, b);
    else
#endif
        RunPair<Write32>(a, b);
    first.got = a.finish(first.packed, first.out, first.outLen, 1);
    second.got = b.finish(second.packed, second.out, second.outLen, 1);
}

std::string PackBits(const uint8_t* src, size_t n) {
    std::string out;
    out.reserve(n + n / 128 + 1);
    size_t i = 0;
    while (i < n) {
        // A run of three or more equal bytes is worth a repeat.
        size_t run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i]) ++run;
        if (run >= 3) {
            out.push_back(char(int8_t(1 - int(run))));
            out.push_back(char(src[i]));
            i += run;
            continue;
        }
        // Otherwise gather literals up to the next run of three.
        size_t start = i, len = 0;
        while (i < n && len < 128) {
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2]) break;
            ++i;
            ++len;
        }
        out.push_back(char(len - 1));
        out.append(reinterpret_cast<const char*>(src + start), len);
    }
    return out;
}

}  // namespace kl
