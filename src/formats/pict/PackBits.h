// Apple's PackBits run-length coding, as QuickDraw uses it for the rows of
// pixel images: a flag byte n, then n + 1 literal units (0 <= n <= 127), or
// one unit repeated 1 - n times (-127 <= n <= -1); -128 is skipped. A unit is
// one byte, or two bytes for 16-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kl {

// The bytes beyond outLen that UnpackBitsFast may write.
constexpr size_t kUnpackSlack = 160;

// Unpacks `packed` into out[0, outLen), runs written as whole 16-byte
// blocks. Units that would run past outLen are dropped; a packet cut short
// by the end of the data ends the unpacking (a literal keeps the bytes that
// are there). Returns the bytes unpacked (outLen when the output was
// filled). out must hold outLen + kUnpackSlack bytes, and everything from
// the returned length on may have been overwritten. `readable` bytes from packed.data() may be read (at least
// packed.size(); what lies beyond the packed data is read but never used).
size_t UnpackBitsFast(std::string_view packed, size_t readable, uint8_t* out, size_t outLen, size_t unit = 1);

// Two rows of byte units at once, their packets interleaved (each packet's
// place depends on the one before, and the two rows' chains of that overlap
// in time): got = UnpackBitsFast(packed, readable, out, outLen) for each.
struct UnpackJob {
    std::string_view packed;
    size_t readable = 0;
    uint8_t* out = nullptr;
    size_t outLen = 0;
    size_t got = 0;
};
void UnpackBitsFastPair(UnpackJob& first, UnpackJob& second);

// Whether the fast unpacking (and the conversion of the rows it gives) uses
// the processor's 32-byte operations where it has them (the default); off,
// it takes the plain steps. Returns whether they are used now. For tests,
// which check both ways.
bool UseWideUnpacking(bool on);
bool WideUnpacking();

// Packs n bytes (1-byte units).
std::string PackBits(const uint8_t* src, size_t n);

}  // namespace kl
