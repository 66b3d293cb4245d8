// Classic sound resources: format 1 (with a list of synthesizers) or 2, a
// command list, and the sound header a soundCmd or bufferCmd points at.
#include <algorithm>
#include <cstdio>

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"
#include "formats/snd/SoundCodecs.h"
#include "formats/snd/SoundResource.h"

namespace kl {

namespace {

constexpr unsigned kDataOffsetFlag = 0x8000;  // param2 is an offset into the resource
constexpr unsigned kSoundCmd = 80, kBufferCmd = 81;
constexpr unsigned kSampledSynth = 5;
constexpr uint32_t kInitMono = 0x80, kInitStereo = 0xC0;
constexpr unsigned kMiddleC = 60;
constexpr uint8_t kStandardHeader = 0x00, kExtendedHeader = 0xFF, kCompressedHeader = 0xFE;

// The first character goes into the top byte, which matches a code read from the resource with
// u32.
uint32_t fourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

enum class Coding { Unsigned8, Signed8, BigEndian16, LittleEndian16 };

// Reads `frames` frames of interleaved samples, keeping the whole frames
// that are there when the data is cut short.
void readSamples(ByteReader& r, PcmSound& pcm, size_t frames, Coding coding) {
    // Callers set channels to 1 or 2 and the width to 8 or 16 bits before this, so the divisor is
    // not 0. With 16-bit stereo a frame is 4 bytes, and 10 remaining bytes give 2 frames.
    const size_t bytesPerFrame = size_t(pcm.channels) * size_t(pcm.bitsPerSample / 8);
    frames = std::min(frames, r.remaining() / bytesPerFrame);
    const size_t n = frames * size_t(pcm.channels);
    pcm.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        switch (coding) {
        case Coding::Unsigned8: pcm.samples[i] = int16_t((int(r.u8()) - 128) * 256); break;
        case Coding::Signed8: pcm.samples[i] = int16_t(int8_t(r.u8()) * 256); break;
        case Coding::BigEndian16: pcm.samples[i] = int16_t(r.u16()); break;
        case Coding::LittleEndian16: pcm.samples[i] = int16_t(r.u16le()); break;
        }
    }
}

// The sound header at the reader's position.
Decoded<PcmSound> readSoundHeader(ByteReader& r) {
    r.skip(4, "the sound header");  // samplePtr: the samples follow the header
    // The meaning depends on the encoding read further down: the number of samples in a standard
    // header, the number of channels in the other two.
    const uint32_t lengthOrChannels = r.u32("the sound header");
    const uint32_t rate = r.u32("the sound header");  // unsigned 16.16 fixed
    r.skip(8, "the sound header");                    // loopStart, loopEnd
    const uint32_t encode = r.u8("the sound header");
    r.skip(1, "the sound header");  // baseFrequency
    if (!r.ok()) return Refuse(r.problem());
    PcmSound pcm;
    // Rounds to the nearest whole rate: 0x56EE8BA3, about 22254.55 Hz, gives 22255. The sum is
    // made in 64 bits because adding the half could overflow 32. Rates below half a hertz round to
    // 0 and are refused.
    pcm.sampleRate = int((uint64_t(rate) + 0x8000) >> 16);
    if (pcm.sampleRate <= 0) return Refuse("the sound header gives a sample rate of 0");
    // The standard header ends here, after 22 bytes, and its samples follow at once.
    if (encode == kStandardHeader) {
        pcm.channels = 1;
        pcm.bitsPerSample = 8;
        readSamples(r, pcm, lengthOrChannels, Coding::Unsigned8);
        return pcm;
    }
    if (encode != kExtendedHeader && encode != kCompressedHeader) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "the sound header's encoding 0x%02X is not known", unsigned(encode & 0xFF));
        return Refuse(buf);
    }
    const char* const item = encode == kExtendedHeader ? "the extended sound header" : "the compressed sound header";
    // Counts sample frames in an extended header but packets in a compressed one, where a packet
    // may hold several samples.
    const uint32_t frames = r.u32(item);
    r.skip(10, item);  // AIFFSampleRate
    SampleFormat format;
    if (encode == kExtendedHeader) {
        r.skip(4 * 3, item);  // markerChunk, instrumentChunks, AESRecording
    } else {
        r.skip(4, item);  // markerChunk
        format.format = r.u32(item);
        r.skip(4 * 3, item);  // futureUse2, stateVars, leftOverSamples
        format.compressionID = int16_t(r.u16(item));
        r.skip(2 * 2, item);  // packetSize, snthID
    }
    // The two layouts meet at this field after different skips, 12 bytes for the extended header
    // and 26 for the compressed one. Both headers come to 64 bytes in the end, where the samples
    // begin.
    const unsigned sampleSize = r.u16(item);
    format.sampleSize = sampleSize;
    if (encode == kExtendedHeader) r.skip(2 + 4 * 3, item);  // futureUse1 to futureUse4
    // One check covers all the reads since the encoding; it has to come before the channel count
    // and sample size are judged, so that a header cut short is reported as such.
    if (!r.ok()) return Refuse(r.problem());
    if (lengthOrChannels < 1 || lengthOrChannels > 2)
        return Refuse("the sound header gives " + std::to_string(lengthOrChannels) + " channels; 1 or 2 are played");
    pcm.channels = int(lengthOrChannels);
    if (encode == kCompressedHeader) {
        // Packets of the named format follow the header.
        auto samples = DecodeSamples(format, pcm.channels, pcm.sampleRate, r.bytes(r.remaining()), frames);
        if (!samples) return Refuse("the compressed sound format " + SampleFormatName(format) + " cannot be decoded");
        // The samples are 16-bit by now; this only records how wide the source was. Format 0 or
        // 'NONE' with compression ID 3 or 4 is MACE, so it counts as 16-bit even when the header
        // says 8.
        const bool plain8 = sampleSize == 8 && (format.format == fourCC("raw ") || format.format == fourCC("twos") ||
                                                 format.format == fourCC("NONE") || format.format == 0);
        pcm.bitsPerSample = plain8 && format.compressionID != 3 && format.compressionID != 4 ? 8 : 16;
        pcm.samples = std::move(*samples);
        return pcm;
    }
    if (sampleSize != 8 && sampleSize != 16)
        return Refuse("the sample size of " + std::to_string(sampleSize) + " bits is not 8 or 16");
    pcm.bitsPerSample = int(sampleSize);
    // In an extended header 8-bit samples are unsigned and 16-bit samples are signed, high byte
    // first.
    readSamples(r, pcm, frames, sampleSize == 8 ? Coding::Unsigned8 : Coding::BigEndian16);
    return pcm;
}

// Writes v as an 80-bit extended float: sign and exponent in 16 bits, then a 64-bit mantissa whose
// top bit is the leading 1. For 22050 the highest set bit is 14, so the exponent word is 16383 +
// 14 = 0x400D and the mantissa starts with 0xAC44.
void writeExtended80(ByteWriter& w, uint32_t v) {
    // Zero has no set bit, so the search below would run past bit 0; its form is ten zero bytes.
    if (v == 0) {
        w.u16(0);
        w.u32(0);
        w.u32(0);
        return;
    }
    int top = 31;
    while (!(v >> top)) --top;
    const uint64_t mantissa = uint64_t(v) << (63 - top);
    w.u16(unsigned(16383 + top));
    w.u32(uint32_t(mantissa >> 32));
    w.u32(uint32_t(mantissa));
}

}  // namespace

// Walks the command list and decodes the header of the first sound or buffer command whose
// parameter is an offset. Later commands are not looked at, even when that header is refused.
Decoded<PcmSound> DecodeSndResource(std::string_view data) {
    ByteReader r(data, "the sound resource");
    const unsigned format = r.u16("the format");
    if (format == 1) {
        const unsigned synths = r.u16("the synthesizer count");
        r.skip(size_t(synths) * 6, "the synthesizer list");  // resource ID and init option of each
    } else if (format == 2) {
        r.skip(2, "the reference count");
    } else if (r.ok()) {
        // Reached only when the format was really read, so a resource cut short is not reported as
        // having a wrong format.
        return Refuse("the sound resource's format " + std::to_string(format) + " is not 1 or 2");
    }
    const unsigned commands = r.u16("the command count");
    if (!r.ok()) return Refuse(r.problem());
    for (unsigned i = 0; i < commands; ++i) {
        const unsigned cmd = r.u16("the command list");
        r.skip(2, "the command list");
        const uint32_t offset = r.u32("the command list");
        if (!r.ok()) return Refuse(r.problem());
        // Without the flag param2 is no position in the resource, so such a command cannot lead to
        // a header.
        if (!(cmd & kDataOffsetFlag)) continue;
        const unsigned kind = cmd & ~kDataOffsetFlag;
        if (kind != kSoundCmd && kind != kBufferCmd) continue;
        // The offset counts from the start of the resource, so the header gets its own reader over
        // the whole data.
        ByteReader h(data, "the sound resource");
        h.seek(offset, "the sound header");
        return readSoundHeader(h);
    }
    return Refuse("the sound resource has no sampled sound command");
}

// Writes what DecodeSndResource reads back. Any width other than 8 is written as 16-bit, and a
// channel count other than 1 or 2 gives an empty string.
std::string EncodeSndResource(const PcmSound& pcm) {
    if (pcm.channels < 1 || pcm.channels > 2) return {};
    const bool eight = pcm.bitsPerSample == 8;
    const bool standard = eight && pcm.channels == 1;
    // An incomplete last frame is dropped: 5 stereo samples make 2 frames, and the fifth is not
    // written.
    const size_t frames = pcm.samples.size() / size_t(pcm.channels);
    // 16.16 fixed holds rates below 65536 Hz.
    const uint32_t rate = uint32_t(std::clamp(pcm.sampleRate, 1, 0xFFFF));

    ByteWriter w("the sound resource");
    w.u16(1);  // format
    w.u16(1);  // one synthesizer
    w.u16(kSampledSynth);
    w.u32(pcm.channels == 2 ? kInitStereo : kInitMono);
    w.u16(1);  // one command
    w.u16(kDataOffsetFlag | kBufferCmd);
    w.u16(0);
    // 16 bytes have been written so far and this offset takes 4 more, so the header starts at 20.
    // A field added before this point moves the offset with it.
    w.u32(w.size() + 4);  // the header follows the command
    w.u32(0);                       // samplePtr
    // A standard header holds the frame count here; an extended one holds the channel count and
    // gives its frames further down.
    w.u32(standard ? frames : size_t(pcm.channels), "the frame count");
    w.u32(rate << 16);
    w.u32(0);  // loopStart
    w.u32(0);  // loopEnd
    w.u8(standard ? kStandardHeader : kExtendedHeader);
    w.u8(kMiddleC);
    if (!standard) {
        w.u32(frames, "the frame count");
        writeExtended80(w, rate);
        w.u32(0);  // markerChunk
        w.u32(0);  // instrumentChunks
        w.u32(0);  // AESRecording
        // The size and the 14 zero bytes after it complete the 64-byte extended header;
        // readSoundHeader skips the same number before the samples.
        w.u16(eight ? 8 : 16);
        w.u16(0);
        w.u32(0);
        w.u32(0);
        w.u32(0);
    }
    for (size_t i = 0; i < frames * size_t(pcm.channels); ++i) {
        const int16_t s = pcm.samples[i];
        // Undoes the 8-bit decoding: -32768 gives 0, 0 gives 128 and 32512 gives 255. The low byte
        // is lost, which changes nothing for samples that came from 8 bits.
        if (eight) w.u8((s >> 8) + 128);
        else w.s16(s, "a sample");
    }
    return w.take();
}

}  // namespace kl
