// RIFF WAVE files with 8-bit (unsigned) or 16-bit (signed, little-endian)
// PCM samples. Chunks other than "fmt " and "data" are skipped.
#include <algorithm>

#include "formats/io/ByteReader.h"
#include "formats/snd/SoundResource.h"

namespace kl {

namespace {
constexpr unsigned kFormatPcm = 1, kFormatExtensible = 0xFFFE;
}

std::optional<PcmSound> DecodeWav(std::string_view data) {
    ByteReader r(data);
    if (r.bytes(4) != "RIFF") return std::nullopt;
    r.skip(4);  // RIFF size: the chunks are read to the end of the data instead
    if (r.bytes(4) != "WAVE") return std::nullopt;

    bool haveFormat = false;
    unsigned channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::string_view samples;
    bool haveData = false;
    while (r.remaining() >= 8) {
        const std::string_view id = r.bytes(4);
        const uint32_t size = r.u32le();
        // A chunk may claim more than is there (files written while recording).
        const std::string_view body = r.bytes(std::min<size_t>(size, r.remaining()));
        if (id == "fmt ") {
            ByteReader f(body);
            unsigned tag = f.u16le();
            channels = f.u16le();
            rate = f.u32le();
            f.skip(4);  // byte rate
            blockAlign = f.u16le();
            bits = f.u16le();
            if (tag == kFormatExtensible) {
                f.skip(2 + 2 + 4);  // extension size, valid bits, channel mask
                tag = f.u16le();    // the sub-format GUID starts with the format tag
            }
            if (!f.ok() || tag != kFormatPcm) return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            samples = body;
            haveData = true;
        }
        if (size & 1) r.skip(std::min<size_t>(1, r.remaining()));
    }
    if (!haveFormat || !haveData) return std::nullopt;
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate == 0 || rate > 0x7FFFFFFF)
        return std::nullopt;
    if (blockAlign != channels * bits / 8) return std::nullopt;

    PcmSound pcm;
    pcm.sampleRate = int(rate);
    pcm.channels = int(channels);
    pcm.bitsPerSample = int(bits);
    const size_t n = samples.size() / blockAlign * channels;  // whole frames only
    pcm.samples.resize(n);
    ByteReader s(samples);
    for (size_t i = 0; i < n; ++i)
        pcm.samples[i] = bits == 8 ? int16_t((int(s.u8()) - 128) * 256) : int16_t(s.u16le());
    return pcm;
}

std::string EncodeWav(const PcmSound& pcm) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) return {};
    const bool eight = pcm.bitsPerSample == 8;
    const unsigned channels = unsigned(pcm.channels), bytes = eight ? 1 : 2;
    const size_t n = pcm.samples.size() / channels * channels;
    const uint32_t dataSize = uint32_t(n * bytes);
    ByteWriter w;
    w.bytes("RIFF");
    w.u32le(36 + dataSize + (dataSize & 1));
    w.bytes("WAVE");
    w.bytes("fmt ");
    w.u32le(16);
    w.u16le(kFormatPcm);
    w.u16le(channels);
    w.u32le(uint32_t(pcm.sampleRate));
    w.u32le(uint32_t(pcm.sampleRate) * channels * bytes);
    w.u16le(channels * bytes);
    w.u16le(bytes * 8);
    w.bytes("data");
    w.u32le(dataSize);
    for (size_t i = 0; i < n; ++i) {
        if (eight) w.u8(unsigned((pcm.samples[i] >> 8) + 128));
        else w.u16le(uint16_t(pcm.samples[i]));
    }
    if (dataSize & 1) w.u8(0);
    return w.take();
}

}  // namespace kl
