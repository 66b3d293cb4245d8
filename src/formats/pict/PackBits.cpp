#include "formats/pict/PackBits.h"

#include <algorithm>
#include <cstring>

namespace kl {

bool UnpackBits(std::string_view packed, uint8_t* out, size_t outLen, size_t unit) {
    size_t in = 0, o = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(packed.data());
    while (o < outLen && in < packed.size()) {
        int n = int8_t(p[in++]);
        if (n == -128) continue;
        if (n >= 0) {
            size_t bytes = size_t(n + 1) * unit;
            size_t avail = std::min(bytes, packed.size() - in);
            size_t take = std::min(avail, outLen - o);
            // Most runs in pictures are a few bytes long: no library call for them.
            if (take <= 16) {
                for (size_t k = 0; k < take; ++k) out[o + k] = p[in + k];
            } else {
                std::memcpy(out + o, p + in, take);
            }
            o += take;
            in += avail;
            if (avail < bytes) break;  // literal cut short by the end of the data
        } else {
            if (packed.size() - in < unit) break;
            size_t count = size_t(1 - n);
            if (unit == 1) {
                size_t take = std::min(count, outLen - o);
                if (take <= 16) {
                    for (size_t k = 0; k < take; ++k) out[o + k] = p[in];
                } else {
                    std::memset(out + o, p[in], take);
                }
                o += take;
                in += 1;
                continue;
            }
            for (size_t i = 0; i < count && o < outLen; ++i)
                for (size_t b = 0; b < unit && o < outLen; ++b) out[o++] = p[in + b];
            in += unit;
        }
    }
    return o == outLen;
}

size_t UnpackBitsFast(std::string_view packed, size_t readable, uint8_t* out, size_t outLen, size_t unit) {
    const auto* p = reinterpret_cast<const uint8_t*>(packed.data());
    const size_t n = packed.size();
    size_t in = 0, o = 0;
    // Byte units away from the ends of the input: 32 bytes are written for
    // any run (and read for any literal), and more in blocks for a longer
    // one, with no test of the length against the ends.
    // in < stop: in < n, and more than 160 bytes may be read from in.
    const size_t stop = unit == 1 && readable > 160 ? std::min(n, readable - 160) : 0;
    while (in < stop && o < outLen) {
        const int flag = int8_t(p[in]);
        if (flag >= 0) {
            const size_t len = size_t(flag) + 1;
            if (len > n - in - 1) break;  // cut short: done below
            const uint8_t* from = p + in + 1;
            uint8_t* to = out + o;
            std::memcpy(to, from, 16);
            std::memcpy(to + 16, from + 16, 16);
            for (size_t k = 32; k < len; k += 16) std::memcpy(to + k, from + k, 16);
            o += len;
            in += len + 1;
        } else if (flag != -128) {
            if (n - in < 2) break;
            const size_t len = size_t(1 - flag);
            uint8_t block[16];
            std::memset(block, p[in + 1], sizeof block);
            uint8_t* to = out + o;
            std::memcpy(to, block, 16);
            std::memcpy(to + 16, block, 16);
            for (size_t k = 32; k < len; k += 16) std::memcpy(to + k, block, 16);
            o += len;
            in += 2;
        } else {
            ++in;
        }
    }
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
