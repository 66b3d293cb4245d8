// RIFF WAVE files with 8-bit (unsigned) or 16-bit (signed, little-endian)
// PCM samples. Chunks other than "fmt " and "data" are skipped.
#include <algorithm>
#include <string>

#include "formats/wav/WavFile.h"

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"

namespace kl {

namespace {
constexpr unsigned kFormatPcm = 1, kFormatExtensible = 0xFFFE;
}

// Walks the chunks first and checks the collected values afterwards, because the data chunk may
// come before the fmt chunk. The first data chunk counts, whereas a later fmt chunk replaces the
// values of an earlier one.
Decoded<PcmSound> DecodeWav(std::string_view data) {
    ByteReader r(data, "the WAVE file");
    if (r.bytes(4) != "RIFF") return Refuse("not a RIFF file");
    r.skip(4);  // RIFF size: the chunks are read to the end of the data instead
    if (r.bytes(4) != "WAVE") return Refuse("not a WAVE file");

    bool haveFormat = false;
    unsigned channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::string_view samples;
    bool haveData = false;
    // A chunk header takes 8 bytes; a shorter tail is ignored.
    while (r.remaining() >= 8) {
        const std::string_view id = r.bytes(4);
        const uint32_t size = r.u32le();
        // A chunk may claim more than is there (files written while recording).
        const std::string_view body = r.bytes(std::min<size_t>(size, r.remaining()));
        if (id == "fmt ") {
            ByteReader f(body, "the fmt chunk");
            unsigned tag = f.u16le("the format");
            channels = f.u16le("the channel count");
            rate = f.u32le("the sample rate");
            f.skip(4, "the byte rate");
            blockAlign = f.u16le("the block alignment");
            bits = f.u16le("the sample size");
            if (tag == kFormatExtensible) {
                f.skip(2 + 2 + 4, "the format extension");  // extension size, valid bits, channel mask
                tag = f.u16le("the sub-format");  // the sub-format GUID starts with the format tag
            }
            // One check after the last read covers the whole chunk, and it comes before the tag is
            // judged so that a short chunk is reported as such.
            if (!f.ok()) return Refuse(f.problem());
            if (tag != kFormatPcm) return Refuse("the WAVE format " + std::to_string(tag) + " is not PCM");
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            samples = body;
            haveData = true;
        }
        // Chunks are padded to an even length and the size leaves the pad byte out: a chunk of
        // size 5 takes 6 bytes. The limit accepts a file that ends without its pad.
        if (size & 1) r.skip(std::min<size_t>(1, r.remaining()));
    }
    if (!haveFormat) return Refuse("the WAVE file has no fmt chunk");
    if (!haveData) return Refuse("the WAVE file has no data chunk");
    if (channels < 1 || channels > 2)
        return Refuse("the WAVE file has " + std::to_string(channels) + " channels; 1 or 2 are played");
    if (bits != 8 && bits != 16) return Refuse("the sample size of " + std::to_string(bits) + " bits is not 8 or 16");
    // Stereo at 16 bits needs 2 * 16 / 8 = 4. Passing this check also means blockAlign is not
    // zero, which the division further down relies on.
    if (blockAlign != channels * bits / 8)
        return Refuse("the block alignment " + std::to_string(blockAlign) + " does not match the channels and sample size");
    // The byte rate of the header must fit its field too.
    if (rate == 0 || rate > 0x7FFFFFFF || uint64_t(rate) * blockAlign > 0xFFFFFFFF)
        return Refuse("the sample rate " + std::to_string(rate) + " is not usable");

    PcmSound pcm;
    pcm.sampleRate = int(rate);
    pcm.channels = int(channels);
    pcm.bitsPerSample = int(bits);
    // With 10 data bytes, two channels and a block alignment of 4, this gives 2 frames, so 4
    // samples, and the last 2 bytes are dropped.
    const size_t n = samples.size() / blockAlign * channels;  // whole frames only
    pcm.samples.resize(n);
    ByteReader s(samples);
    // Samples are held as 16 bits whatever the source: the 8-bit values 0, 128 and 255 become
    // -32768, 0 and 32512.
    for (size_t i = 0; i < n; ++i)
        pcm.samples[i] = bits == 8 ? int16_t((int(s.u8()) - 128) * 256) : int16_t(s.u16le());
    return pcm;
}

std::string EncodeWav(const PcmSound& pcm) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) return {};
    // Any sample size other than 8 is written as 16 bits.
    const bool eight = pcm.bitsPerSample == 8;
    const unsigned channels = unsigned(pcm.channels), bytes = eight ? 1 : 2;
    // Rounds down to whole frames: 5 stereo samples are written as 4.
    const size_t n = pcm.samples.size() / channels * channels;
    const size_t dataSize = n * bytes;
    ByteWriter w("the WAVE file");
    w.bytes("RIFF");
    // 36 is "WAVE" (4), the fmt chunk (8 + 16) and the data header (8). The pad byte counts here
    // but not in the data size: 3 data bytes give 40 here and 3 there.
    w.u32le(uint64_t(36) + dataSize + (dataSize & 1), "the RIFF size");
    w.bytes("WAVE");
    w.bytes("fmt ");
    w.u32le(16);
    w.u16le(kFormatPcm);
    w.u16le(channels);
    w.u32le(pcm.sampleRate, "the sample rate");
    w.u32le(uint64_t(pcm.sampleRate) * channels * bytes, "the byte rate");
    w.u16le(channels * bytes);
    w.u16le(bytes * 8);
    w.bytes("data");
    w.u32le(dataSize, "the data size");
    for (size_t i = 0; i < n; ++i) {
        // Reverses the decoder's scaling, so 8-bit sound survives a round trip; the low byte of a
        // finer sample is lost.
        if (eight) w.u8((pcm.samples[i] >> 8) + 128);
        else w.u16le(uint16_t(pcm.samples[i]));  // two's complement
    }
    if (dataSize & 1) w.u8(0);
    return w.take();
}

}  // namespace kl
