// Classic Mac OS sound resources ('snd ', format 1 or 2, with a standard
// 8-bit or an extended 16-bit sound header) and plain PCM audio.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct PcmSound {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 8;           // 8 (unsigned) or 16 (signed)
    std::vector<int16_t> samples;    // interleaved, as signed 16-bit whatever the source width
    bool operator==(const PcmSound&) const = default;
};

// The sampled sound of a resource, or nothing when it holds none we can play.
// Compressed headers may hold MACE 3:1 and 6:1, IMA 4:1, µ-law, A-law,
// 'raw ', 'twos', 'sowt', 'in24', 'in32', 'fl32' or 'fl64' samples.
std::optional<PcmSound> DecodeSndResource(std::string_view data);
// The sample format the resource's sound header names, for a message.
std::string SndResourceFormatName(std::string_view data);
// A format 1 resource with one bufferCmd: a standard header for 8-bit mono,
// an extended header otherwise.
std::string EncodeSndResource(const PcmSound& pcm);

// RIFF WAVE PCM files (8 or 16 bits).
std::optional<PcmSound> DecodeWav(std::string_view data);
std::string EncodeWav(const PcmSound& pcm);

}  // namespace kl
