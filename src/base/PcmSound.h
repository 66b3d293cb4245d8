// Sampled sound as the platform plays it: plain PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace kl {

struct PcmSound {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 8;           // 8 (unsigned) or 16 (signed)
    std::vector<int16_t> samples;    // interleaved, as signed 16-bit whatever the source width
    bool operator==(const PcmSound&) const = default;
};

}  // namespace kl
