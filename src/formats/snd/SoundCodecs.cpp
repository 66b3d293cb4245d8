/*
 * Turns the packets of a sound into interleaved signed 16-bit samples. DecodeSamples first settles
 * the real format through Effective, takes the packet size from PacketShapeOf, cuts the data to
 * whole packets, and then goes one of two ways: plain encodings are converted here sample by
 * sample, the others go through libavcodec. That library is held only for the length of one
 * decode, so no state stays between calls. An empty result means there was nothing to decode,
 * while nullopt means the format or the data was refused.
 */
#include "formats/snd/SoundCodecs.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "formats/io/ByteReader.h"

#include "formats/snd/LibAv.h"

namespace kl {

namespace {

// Packs the first character into the top byte, so "raw " (its space counts) is 0x72617720. The
// casts to uint8_t keep a character above 0x7F from spreading its sign over the other bytes.
constexpr uint32_t FourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

constexpr int16_t kThreeToOne = 3, kSixToOne = 4;

// The format a header means: format 0 (or 'NONE') with the old MACE IDs is MACE.
uint32_t Effective(const SampleFormat& f) {
    // The compression ID matters only here: a format of 'ima4' with ID 3 stays 'ima4'. With no
    // format given, an ID other than these two means plain 'raw '.
    if (f.format == 0 || f.format == FourCC("NONE")) {
        if (f.compressionID == kThreeToOne) return FourCC("MAC3");
        if (f.compressionID == kSixToOne) return FourCC("MAC6");
        return FourCC("raw ");
    }
    return f.format;
}

double ReadFloat(ByteReader& r, bool wide) {
    if (wide) {
        // Two statements, because the order of two reads within one expression is not fixed and
        // the high word has to be read first.
        uint64_t bits = uint64_t(r.u32()) << 32;
        bits |= r.u32();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    uint32_t bits = r.u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int16_t FromUnit(double v) {
    if (!(v == v)) return 0;  // NaN
    // Full scale is 32768, so 0.5 gives 16384 and -1.0 gives -32768. 1.0 would give 32768, one
    // more than fits, and is clamped to 32767.
    return int16_t(std::clamp(v * 32768.0, -32768.0, 32767.0));
}

// The plain encodings, one sample after the other.
std::vector<int16_t> DecodePlain(uint32_t format, unsigned sampleSize, std::string_view data, size_t samples) {
    // The result has exactly this many samples; DecodeSamples has already cut the count to what
    // the data holds.
    std::vector<int16_t> out(samples);
    ByteReader r(data);
    for (size_t i = 0; i < samples; ++i) {
        int16_t s = 0;
        // 8-bit 'raw ' is unsigned with silence at 128: byte 0 gives -32768 and 255 gives 32512.
        // In 8-bit 'twos' and 'sowt' the byte is signed, so silence is 0. The two differ only at
        // 16 bits, in byte order.
        if (format == FourCC("raw ")) s = sampleSize == 16 ? int16_t(r.u16()) : int16_t((int(r.u8()) - 128) * 256);
        else if (format == FourCC("twos")) s = sampleSize == 16 ? int16_t(r.u16()) : int16_t(int8_t(r.u8()) * 256);
        else if (format == FourCC("sowt")) s = sampleSize == 16 ? int16_t(r.u16le()) : int16_t(int8_t(r.u8()) * 256);
        else if (format == FourCC("in24")) {
            uint32_t v = r.u16();
            s = int16_t(v);  // the top 16 of the 24 bits
            // The low byte is dropped, but has to be read so that the next sample starts in the
            // right place.
            r.u8();
        } else if (format == FourCC("in32")) s = int16_t(r.u32() >> 16);
        else if (format == FourCC("fl32")) s = FromUnit(ReadFloat(r, false));
        else if (format == FourCC("fl64")) s = FromUnit(ReadFloat(r, true));
        out[i] = s;
    }
    return out;
}

// Carries the function table because the free functions are reached only through it; the libraries
// must still be loaded when a deleter runs.
struct AvFree {
    const LibAv* av;
    void operator()(AVCodecContext* c) const { av->free_context(&c); }
    void operator()(AVPacket* p) const { av->packet_free(&p); }
    void operator()(AVFrame* f) const { av->frame_free(&f); }
};

// Appends the frame's samples, interleaved, as signed 16-bit.
void TakeFrame(const LibAv& av, const AVFrame& f, int channels, std::vector<int16_t>& out) {
    const auto fmt = AVSampleFormat(f.format);
    const bool planar = av.sample_fmt_is_planar(fmt);
    for (int i = 0; i < f.nb_samples; ++i)
        for (int ch = 0; ch < channels; ++ch) {
            // Planar frames keep one array per channel, others a single array. For sample 5 of the
            // second of two channels that is plane 1, index 5, or plane 0, index 11.
            const int plane = planar ? ch : 0, at = planar ? i : i * channels + ch;
            if (!f.extended_data[plane]) return;
            switch (fmt) {
                case AV_SAMPLE_FMT_S16:
                case AV_SAMPLE_FMT_S16P: out.push_back(reinterpret_cast<const int16_t*>(f.extended_data[plane])[at]); break;
                case AV_SAMPLE_FMT_FLT:
                case AV_SAMPLE_FMT_FLTP: out.push_back(FromUnit(reinterpret_cast<const float*>(f.extended_data[plane])[at])); break;
                case AV_SAMPLE_FMT_S32:
                case AV_SAMPLE_FMT_S32P: out.push_back(int16_t(reinterpret_cast<const int32_t*>(f.extended_data[plane])[at] >> 16)); break;
                default: return;
            }
        }
}

std::optional<std::vector<int16_t>> DecodeWithLibav(AVCodecID id, int channels, int sampleRate, std::string_view data,
                                                    size_t blockBytes) {
    const LibAvHold<LibAv> held = LoadLibAv();  // outlives the decoder below
    const LibAv* av = held.get();
    if (!av) return std::nullopt;
    const AVCodec* codec = av->find_decoder(id);
    if (!codec) return std::nullopt;
    std::unique_ptr<AVCodecContext, AvFree> c(av->alloc_context3(codec), AvFree{av});
    std::unique_ptr<AVPacket, AvFree> pkt(av->packet_alloc(), AvFree{av});
    std::unique_ptr<AVFrame, AvFree> frame(av->frame_alloc(), AvFree{av});
    if (!c || !pkt || !frame) return std::nullopt;
    // The decoder reads these settings when it is opened, so they have to be in place before
    // open2.
    av->channel_layout_default(&c->ch_layout, channels);
    c->sample_rate = std::max(sampleRate, 1);
    c->block_align = int(blockBytes);
    if (av->open2(c.get(), codec, nullptr) < 0) return std::nullopt;

    // Whole blocks at a time, with the zero padding the decoders read past the end.
    const size_t chunk = blockBytes * std::max<size_t>(1, 4096 / blockBytes);
    // The chunk is the largest multiple of a block within 4096 bytes, or one block if that is
    // larger: 34-byte blocks go 120 at a time, 4080 bytes. blockBytes must not be 0.
    std::vector<uint8_t> buffer(chunk + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::vector<int16_t> out;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const size_t n = std::min(chunk, data.size() - at);
        std::memcpy(buffer.data(), data.data() + at, n);
        // Clears the padding, and after a short last chunk also what the chunk before it left in
        // the buffer.
        std::memset(buffer.data() + n, 0, buffer.size() - n);
        pkt->data = buffer.data();
        pkt->size = int(n);
        if (av->send_packet(c.get(), pkt.get()) < 0) return std::nullopt;
        // Every ready frame is taken before the next packet is sent: a decoder with output waiting
        // may refuse more input, which would count as a failure above.
        while (av->receive_frame(c.get(), frame.get()) == 0) {
            TakeFrame(*av, *frame, channels, out);
            av->frame_unref(frame.get());
        }
    }
    // A null packet tells the decoder that the input has ended, so that it gives out any frames it
    // still holds.
    av->send_packet(c.get(), nullptr);
    while (av->receive_frame(c.get(), frame.get()) == 0) {
        TakeFrame(*av, *frame, channels, out);
        av->frame_unref(frame.get());
    }
    return out;
}

}  // namespace

std::optional<PacketShape> PacketShapeOf(const SampleFormat& f) {
    const uint32_t format = Effective(f);
    const size_t plain = f.sampleSize == 16 ? 2 : 1;
    if (format == FourCC("MAC3")) return PacketShape{2, 6};
    if (format == FourCC("MAC6")) return PacketShape{1, 6};
    if (format == FourCC("ima4")) return PacketShape{34, 64};
    if (format == FourCC("ulaw") || format == FourCC("alaw")) return PacketShape{1, 1};
    if (format == FourCC("raw ") || format == FourCC("twos") || format == FourCC("sowt")) {
        // Only these three formats depend on sampleSize; the formats below have their width fixed
        // by their code.
        if (f.sampleSize != 8 && f.sampleSize != 16) return std::nullopt;
        return PacketShape{plain, 1};
    }
    if (format == FourCC("in24")) return PacketShape{3, 1};
    if (format == FourCC("in32") || format == FourCC("fl32")) return PacketShape{4, 1};
    if (format == FourCC("fl64")) return PacketShape{8, 1};
    return std::nullopt;
}

std::optional<std::vector<int16_t>> DecodeSamples(const SampleFormat& f, int channels, int sampleRate,
                                                  std::string_view data, size_t packets) {
    auto shape = PacketShapeOf(f);
    if (!shape || channels < 1 || channels > 2) return std::nullopt;
    const size_t block = shape->bytes * size_t(channels);
    // A shape is for one channel, a block for all of them. In stereo 'MAC3' a block is 4 bytes, so
    // 1003 bytes hold 250 packets, and the last 3 bytes are dropped.
    packets = std::min(packets, data.size() / block);
    data = data.substr(0, packets * block);
    const uint32_t format = Effective(f);
    AVCodecID id = AV_CODEC_ID_NONE;
    if (format == FourCC("MAC3")) id = AV_CODEC_ID_MACE3;
    else if (format == FourCC("MAC6")) id = AV_CODEC_ID_MACE6;
    else if (format == FourCC("ima4")) id = AV_CODEC_ID_ADPCM_IMA_QT;
    else if (format == FourCC("ulaw")) id = AV_CODEC_ID_PCM_MULAW;
    else if (format == FourCC("alaw")) id = AV_CODEC_ID_PCM_ALAW;
    if (id == AV_CODEC_ID_NONE) return DecodePlain(format, f.sampleSize, data, packets * size_t(channels));
    // Answered before the library is needed, so an empty sound succeeds even where libavcodec is
    // not installed.
    if (data.empty()) return std::vector<int16_t>{};
    auto out = DecodeWithLibav(id, channels, sampleRate, data, block);
    // Never more than the packets hold.
    if (out) out->resize(std::min(out->size(), packets * shape->samples * size_t(channels)));
    return out;
}

std::string SampleFormatName(const SampleFormat& f) {
    const uint32_t format = Effective(f);
    // Spells the effective format, so format 0 with compression ID 3 shows as 'MAC3'. Bytes
    // outside printable ASCII become '?' below.
    std::string code{'\'', char(format >> 24), char(format >> 16), char(format >> 8), char(format), '\''};
    for (char& ch : code)
        if (uint8_t(ch) < 32 || uint8_t(ch) > 126) ch = '?';
    if (format == FourCC("MAC3")) return "MACE 3:1 (" + code + ")";
    if (format == FourCC("MAC6")) return "MACE 6:1 (" + code + ")";
    if (format == FourCC("ima4")) return "IMA 4:1 (" + code + ")";
    return code + ", " + std::to_string(f.sampleSize) + "-bit, compression ID " + std::to_string(f.compressionID);
}

}  // namespace kl
