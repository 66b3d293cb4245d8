// The sample formats of compressed sound headers: MACE 3:1 and 6:1, IMA 4:1,
// µ-law and A-law (through libavcodec), and the plain encodings 'raw ',
// 'twos', 'sowt', 'in24', 'in32', 'fl32' and 'fl64'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// A compressed header's format and compression ID: the format itself, or
// for format 0 the older compression IDs (3: MACE 3:1, 4: MACE 6:1).
struct SampleFormat {
    uint32_t format = 0;
    int16_t compressionID = 0;
    unsigned sampleSize = 8;  // bits, for the plain encodings
};

// Bytes of one packet of one channel and the samples it gives; nothing for
// a format we do not decode.
struct PacketShape {
    size_t bytes = 0, samples = 0;
};
std::optional<PacketShape> PacketShapeOf(const SampleFormat& f);

// Decodes up to `packets` packets (each of all channels, interleaved as the
// resource keeps them) from data into interleaved signed 16-bit samples; the
// whole packets that are there when the data is cut short. Nothing when the
// format is not one we decode or the decoder refuses the data.
std::optional<std::vector<int16_t>> DecodeSamples(const SampleFormat& f, int channels, int sampleRate,
                                                  std::string_view data, size_t packets);

// "MACE 3:1 ('MAC3')", "'abcd'": the format as a person would name it.
std::string SampleFormatName(const SampleFormat& f);

}  // namespace kl
