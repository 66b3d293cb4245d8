// PackBits unpacked the plain way, one unit at a time from the format's
// rules, for the tests to hold the block-wise unpacking of the player
// (formats/pict/PackBits.h) against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kl::test {

// Unpacks packed into out[0, outLen) and returns the bytes written. Units
// that would run past outLen are dropped; a packet cut short by the end of
// the data ends the unpacking (a literal keeps the bytes that are there, a
// repeat without its whole unit writes nothing). out beyond the returned
// length is left as it was.
inline size_t ReferenceUnpackBits(std::string_view packed, uint8_t* out, size_t outLen, size_t unit = 1) {
    size_t in = 0, o = 0;
    while (o < outLen && in < packed.size()) {
        const int flag = int8_t(packed[in++]);
        if (flag == -128) continue;
        if (flag >= 0) {
            for (size_t k = 0; k < size_t(flag + 1) * unit; ++k, ++in) {
                if (in == packed.size()) return o;
                if (o < outLen) out[o++] = uint8_t(packed[in]);
            }
            continue;
        }
        if (packed.size() - in < unit) return o;
        for (int i = 0; i < 1 - flag; ++i)
            for (size_t b = 0; b < unit; ++b)
                if (o < outLen) out[o++] = uint8_t(packed[in + b]);
        in += unit;
    }
    return o;
}

}  // namespace kl::test
