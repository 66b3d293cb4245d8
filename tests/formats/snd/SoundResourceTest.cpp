/*
 * Checks the sound resource and WAV codecs in two ways: encoded sounds must decode to an equal
 * PcmSound, and files written field by field must give exact samples or an exact error message.
 * Resources are built from the inside out, a header from standardHeader or extendedHeader being
 * handed to format2, and WAV files likewise from fmtBody through chunk to riff. Resource fields
 * are big-endian and WAV fields little-endian, but both decoders deliver the same 16-bit
 * interleaved samples. Cutting a file at successive lengths then shows that a decoder returns no
 * more samples than were stored.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/io/ByteWriter.h"
#include "formats/snd/SoundResource.h"
#include "formats/wav/WavFile.h"

namespace kl {

// GoogleTest calls this to show a PcmSound when a comparison fails. It stands outside the unnamed
// namespace because argument-dependent lookup searches kl, where PcmSound lives, and would not
// find it in there.
void PrintTo(const PcmSound& p, std::ostream* os) {
    *os << p.sampleRate << " Hz, " << p.channels << " ch, " << p.bitsPerSample << " bits, "
        << testing::PrintToString(p.samples);
}

namespace {

// Gives frames * channels interleaved samples, so 33 stereo frames are 66 values and 0 frames an
// empty sound. The caller's generator has a fixed seed, so a failure repeats.
PcmSound randomSound(int rate, int channels, int bits, size_t frames, std::mt19937& rng) {
    PcmSound p;
    p.sampleRate = rate;
    p.channels = channels;
    p.bitsPerSample = bits;
    std::uniform_int_distribution<int> s(-32768, 32767);
    for (size_t i = 0; i < frames * size_t(channels); ++i) {
        int v = s(rng);
        // Only the high byte survives 8-bit storage, so the value is cut to a multiple of 256,
        // towards zero: 300 becomes 256, -300 becomes -256. Without this the round trip could not
        // compare equal.
        p.samples.push_back(int16_t(bits == 8 ? (v / 256) * 256 : v));  // 8-bit sounds hold 8-bit values
    }
    return p;
}

// Mono and stereo each appear with 8 and 16 bits, some with an odd number of frames. The last
// shape has no frames and must still come back with its rate, channels and sample size.
const struct Shape {
    int rate, channels, bits;
    size_t frames;
} kShapes[] = {{22050, 1, 8, 1000}, {11025, 2, 8, 33}, {44100, 1, 16, 257}, {22255, 2, 16, 100}, {8000, 1, 8, 0}};

TEST(SoundResourceTest, RoundTripsEveryShape) {
    std::mt19937 rng(4);
    for (const auto& s : kShapes) {
        PcmSound pcm = randomSound(s.rate, s.channels, s.bits, s.frames, rng);
        auto back = DecodeSndResource(EncodeSndResource(pcm));
        ASSERT_TRUE(back) << s.rate;
        EXPECT_EQ(*back, pcm) << s.rate << " " << s.channels << " " << s.bits;
    }
}

TEST(SoundResourceTest, EncodesFormatOneWithOneBufferCommand) {
    // 8-bit samples are stored with an offset of 128, so 0, 256 and -256 become the bytes 0x80,
    // 0x81 and 0x7F at the end of the resource.
    PcmSound mono{22050, 1, 8, {0, 256, -256}};
    // The sound header starts at 20: 2 bytes of format, 2 of synth count, 6 for the synth, 2 of
    // command count and 8 for the command. The top bit in 0x8051 marks the command's last field as
    // that offset.
    std::string d = EncodeSndResource(mono);
    // format 1, one sampled synth (init mono), one bufferCmd pointing at 20
    EXPECT_EQ(d.substr(0, 20), std::string("\0\1\0\1\0\5\0\0\0\x80\0\1\x80\x51\0\0\0\0\0\x14", 20));
    // standard header: no pointer, 3 samples, 22050 Hz, no loop, encode 0, middle C
    EXPECT_EQ(d.substr(20), std::string("\0\0\0\0\0\0\0\3\x56\x22\0\0\0\0\0\0\0\0\0\0\0\x3C\x80\x81\x7F", 25));

    // Stereo 16-bit sound needs the 64-byte extended header, since the standard one has no fields
    // for channels or sample size. One frame adds 4 bytes, so the samples start at 20 + 64 = 84.
    std::string ext = EncodeSndResource(PcmSound{44100, 2, 16, {1, -1}});
    ASSERT_EQ(ext.size(), 20u + 64 + 4);
    EXPECT_EQ(uint8_t(ext[20 + 20]), 0xFF);                  // extended header
    EXPECT_EQ(ext.substr(20 + 4, 4), std::string("\0\0\0\2", 4));  // channels
    // The exponent 0x400E is 16383 + 15, as 44100 lies between 2^15 and 2^16, and the mantissa
    // begins with 44100 itself, 0xAC44.
    EXPECT_EQ(ext.substr(20 + 26, 10), std::string("\x40\x0E\xAC\x44\0\0\0\0\0\0", 10));  // 44100 as extended
    EXPECT_EQ(ext.substr(20 + 48, 2), std::string("\0\x10", 2));  // sample size
    EXPECT_EQ(ext.substr(84), std::string("\0\1\xFF\xFF", 4));
}

// A sound header, written by hand as the Sound Manager lays it out.
std::string standardHeader(uint32_t rate, std::string samples) {
    // The pointer of 0 says that the samples follow the header directly. The header takes 22
    // bytes, and its sample count equals the byte count because these sounds are 8-bit mono.
    ByteWriter w;
    w.u32(0);
    w.u32(uint32_t(samples.size()));
    w.u32(rate);
    w.u32(0);
    w.u32(0);
    w.u8(0);
    w.u8(60);
    w.bytes(samples);
    return w.take();
}

// Both forms come to 64 bytes before the samples: 40 shared, then 24 that depend on encode. The
// frame count is written as given and not compared with the samples, so a test can claim 100
// frames and supply 7 bytes. The format is used only with 0xFE and must be four characters, or the
// later fields shift.
std::string extendedHeader(uint8_t encode, unsigned channels, uint32_t frames, unsigned bits, const char* format,
                           std::string samples) {
    ByteWriter w;
    w.u32(0);
    w.u32(channels);
    w.u32(11025u << 16);
    w.u32(0);
    w.u32(0);
    w.u8(encode);
    w.u8(60);
    w.u32(frames);
    w.bytes(std::string(10, '\0'));
    w.u32(0);
    if (encode == 0xFE) {
        w.bytes(format);
        // These zeros include the compression ID, which is why the refusal messages below quote
        // compression ID 0.
        w.bytes(std::string(12 + 6, '\0'));
        w.u16(bits);
    } else {
        w.u32(0);
        w.u32(0);
        w.u16(bits);
        w.bytes(std::string(14, '\0'));
    }
    w.bytes(samples);
    return w.take();
}

// Format 2 with the given commands (cmd, param2); the header follows them.
std::string format2(std::vector<std::pair<unsigned, uint32_t>> commands, const std::string& header) {
    // The commands end at 6 + 8 per command, so a header behind a single command starts at 14, the
    // offset most cases pass. The offset is not worked out here; a caller may point it elsewhere
    // on purpose.
    ByteWriter w;
    w.u16(2);
    w.u16(0);
    w.u16(unsigned(commands.size()));
    for (auto [cmd, param2] : commands) {
        w.u16(cmd);
        w.u16(0);
        w.u32(param2);
    }
    w.bytes(header);
    return w.take();
}

TEST(SoundResourceTest, ReadsHandBuiltResources) {
    const std::string eight("\x80\xFF\x00\x40", 4);
    // Each byte b becomes (b - 128) * 256: 0x40 is 64, which gives -64 * 256.
    const std::vector<int16_t> eightValues = {0, 127 * 256, -128 * 256, -64 * 256};
    const std::string sixteen("\x00\x01\xFF\xFE\x80\x00\x7F\xFF", 8);

    struct Case {
        std::string name, data;
        PcmSound expect;
    };
    ByteWriter f1;  // format 1, two synths, a nullCmd and a bufferCmd without data offset first
    f1.u16(1), f1.u16(2), f1.u16(5), f1.u32(0x80), f1.u16(7), f1.u32(0);
    f1.u16(3);
    f1.u16(0), f1.u16(0), f1.u32(0);
    // Without the top bit 0x1234 is no data offset, so the decoder has to pass over this command
    // and go on to the next one.
    f1.u16(0x0051), f1.u16(0), f1.u32(0x1234);
    // The offset is 42: format, synth count, two synths of 6 bytes, command count and three
    // commands of 8 bytes.
    f1.u16(0x8051), f1.u16(0), f1.u32(2 + 2 + 12 + 2 + 24);
    f1.bytes(standardHeader(22050u << 16, eight));

    // Where data is cut short, only whole frames count: 7 bytes of 16-bit stereo hold one frame of
    // 4, hence two samples. The standard header cut at 24 keeps its 22 bytes and two of the four
    // samples it claims.
    const Case cases[] = {
        // 22254.54 Hz, the classic Macintosh rate, rounds to 22255
        {"format 2, soundCmd", format2({{0x8050, 14}}, standardHeader(0x56EE8BA3, eight)), {22255, 1, 8, eightValues}},
        {"format 1", f1.take(), {22050, 1, 8, eightValues}},
        {"extended 16-bit stereo", format2({{0x8051, 14}}, extendedHeader(0xFF, 2, 2, 16, "", sixteen)),
         {11025, 2, 16, {1, -2, -32768, 32767}}},
        {"extended 8-bit", format2({{0x8051, 14}}, extendedHeader(0xFF, 1, 4, 8, "", eight)),
         {11025, 1, 8, eightValues}},
        {"compressed twos", format2({{0x8051, 14}}, extendedHeader(0xFE, 1, 4, 16, "twos", sixteen)),
         {11025, 1, 16, {1, -2, -32768, 32767}}},
        {"compressed sowt", format2({{0x8051, 14}}, extendedHeader(0xFE, 1, 1, 16, "sowt", "\x01\x02")),
         {11025, 1, 16, {0x0201}}},
        {"compressed raw", format2({{0x8051, 14}}, extendedHeader(0xFE, 1, 4, 8, "raw ", eight)),
         {11025, 1, 8, eightValues}},
        {"samples cut short keep whole frames",
         format2({{0x8051, 14}}, extendedHeader(0xFF, 2, 100, 16, "", sixteen.substr(0, 7))),
         {11025, 2, 16, {1, -2}}},
        {"standard header cut short", format2({{0x8050, 14}}, standardHeader(22050u << 16, eight).substr(0, 24)),
         {22050, 1, 8, {0, 127 * 256}}},
    };
    for (const auto& c : cases) {
        auto got = DecodeSndResource(c.data);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.expect) << c.name;
    }
}

TEST(SoundResourceTest, RefusesResourcesWithoutPlayableSamplesAndSaysWhy) {
    const std::string header = standardHeader(22050u << 16, "ab");
    const std::string pastEnd = " runs past the end of the sound resource";
    // The cuts pick which part is named: 10 bytes end inside the first command, 21 bytes are one
    // short of the 22-byte standard header, and 30 bytes get past those 22 but not to the extended
    // header's 64. In the encoding case h[20] is the encode byte.
    const struct {
        const char* name;
        std::string data, reason;
    } cases[] = {
        {"empty", "", "the format" + pastEnd},
        {"format 3", std::string("\0\3", 2) + format2({{0x8051, 14}}, header).substr(2),
         "the sound resource's format 3 is not 1 or 2"},
        {"no commands", format2({}, header), "the sound resource has no sampled sound command"},
        {"only other commands", format2({{0x8003, 14}, {0x0051, 14}}, header),
         "the sound resource has no sampled sound command"},
        {"offset past the end", format2({{0x8051, 999}}, header), "the sound header" + pastEnd},
        {"header cut short", format2({{0x8051, 14}}, header.substr(0, 21)), "the sound header" + pastEnd},
        {"command list cut short", format2({{0x8051, 14}}, "").substr(0, 10), "the command list" + pastEnd},
        {"synth list past the end", std::string("\0\1\x7F\xFF", 4), "the synthesizer list" + pastEnd},
        {"rate 0", format2({{0x8051, 14}}, standardHeader(0, "ab")), "the sound header gives a sample rate of 0"},
        {"unknown encoding", format2({{0x8051, 14}}, [] { auto h = standardHeader(22050u << 16, "ab"); h[20] = 1; return h; }()),
         "the sound header's encoding 0x01 is not known"},
        {"three channels", format2({{0x8051, 14}}, extendedHeader(0xFF, 3, 1, 8, "", "abc")),
         "the sound header gives 3 channels; 1 or 2 are played"},
        {"24-bit", format2({{0x8051, 14}}, extendedHeader(0xFF, 1, 1, 24, "", "abc")),
         "the sample size of 24 bits is not 8 or 16"},
        {"QDesign", format2({{0x8051, 14}}, extendedHeader(0xFE, 1, 6, 16, "QDM2", "abcdef")),
         "the compressed sound format 'QDM2', 16-bit, compression ID 0 cannot be decoded"},
        {"Qualcomm", format2({{0x8051, 14}}, extendedHeader(0xFE, 1, 64, 16, "Qclp", std::string(34, 'x'))),
         "the compressed sound format 'Qclp', 16-bit, compression ID 0 cannot be decoded"},
        {"extended header cut short", format2({{0x8051, 14}}, extendedHeader(0xFF, 1, 1, 16, "", "").substr(0, 30)),
         "the extended sound header" + pastEnd},
    };
    for (const auto& c : cases) {
        auto got = DecodeSndResource(c.data);
        ASSERT_FALSE(got) << c.name;
        EXPECT_EQ(got.error().text, c.reason) << c.name;
    }
}

TEST(SoundResourceTest, EveryTruncationIsSafe) {
    std::mt19937 rng(8);
    for (const auto& s : kShapes) {
        // Five frames are used for all shapes, whatever their own count. The samples come last, so
        // a proper prefix has lost part of them and must give fewer than 5 per channel, or be
        // refused.
        const std::string full = EncodeSndResource(randomSound(s.rate, s.channels, s.bits, 5, rng));
        for (size_t n = 0; n < full.size(); ++n) {
            auto got = DecodeSndResource(std::string_view(full).substr(0, n));
            if (got) {
                EXPECT_LT(got->samples.size(), 5u * size_t(s.channels));
            }
        }
    }
}

// ---- WAV ---------------------------------------------------------------------

TEST(WavTest, RoundTripsEveryShape) {
    std::mt19937 rng(6);
    for (const auto& s : kShapes) {
        PcmSound pcm = randomSound(s.rate, s.channels, s.bits, s.frames, rng);
        std::string wav = EncodeWav(pcm);
        auto back = DecodeWav(wav);
        ASSERT_TRUE(back) << s.rate;
        EXPECT_EQ(*back, pcm) << s.rate << " " << s.channels << " " << s.bits;
        // The sound read from the WAV file must also pass through a sound resource unchanged, so
        // converting between the two formats loses nothing.
        EXPECT_EQ(DecodeSndResource(EncodeSndResource(*back)), pcm);
    }
}

// The size is taken before padding, as RIFF wants: a body of 7 bytes is recorded as 7 but followed
// by a pad byte. The 8 bytes of id and size are even, so padding depends on the body alone.
std::string chunk(const char* id, std::string body) {
    ByteWriter w;
    w.bytes(id);
    w.u32le(uint32_t(body.size()));
    w.bytes(body);
    w.alignEven();
    return w.take();
}

// The plain body is 16 bytes. The extensible one carries 0xFFFE as its tag and 24 bytes more, with
// the real tag at the start of the sub-format identifier. Byte rate and block size are derived:
// 48000 Hz, stereo, 16 bits give 192000 and 4.
std::string fmtBody(unsigned tag, unsigned channels, uint32_t rate, unsigned bits, bool extensible = false) {
    ByteWriter w;
    w.u16le(extensible ? 0xFFFE : tag);
    w.u16le(channels);
    w.u32le(rate);
    w.u32le(rate * channels * bits / 8);
    w.u16le(channels * bits / 8);
    w.u16le(bits);
    if (extensible) {
        w.u16le(22);
        w.u16le(bits);
        w.u32le(3);
        w.u16le(tag);
        w.bytes(std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
    }
    return w.take();
}

// The RIFF size stays 0, so the files that must decode also show that DecodeWav does not rely on
// it.
std::string riff(std::string chunks) { return "RIFF" + std::string("\0\0\0\0", 4) + "WAVE" + chunks; }

TEST(WavTest, ReadsFilesWithOtherChunksAndPadding) {
    const std::string stereo16("\x01\x00\xFE\xFF\x00\x80\xFF\x7F", 8);
    // The 7-byte LIST and 3-byte data bodies are odd, so the next chunk is found only by stepping
    // over the pad byte. The last case claims 0xFFFFFFFF bytes, which must be limited to the 7
    // present and then to one whole frame.
    const struct {
        const char* name;
        std::string data;
        PcmSound expect;
    } cases[] = {
        {"list and odd chunk first",
         riff(chunk("LIST", "INFOabc") + chunk("fmt ", fmtBody(1, 2, 48000, 16)) + chunk("data", stereo16)),
         {48000, 2, 16, {1, -2, -32768, 32767}}},
        {"data before fmt, fact after", riff(chunk("data", std::string("\x80\xFF\x00", 3)) + chunk("fmt ", fmtBody(1, 1, 8000, 8)) +
                                             chunk("fact", "1234")),
         {8000, 1, 8, {0, 127 * 256, -32768}}},
        {"extensible", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16, true)) + chunk("data", stereo16.substr(0, 4))),
         {22050, 1, 16, {1, -2}}},
        {"data claims more than is there",
         riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + "data" + std::string("\xFF\xFF\xFF\xFF", 4) + stereo16.substr(0, 7)),
         {44100, 2, 16, {1, -2}}},
    };
    for (const auto& c : cases) {
        auto got = DecodeWav(c.data);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.expect) << c.name;
    }
}

TEST(WavTest, RefusesWhatIsNotEightOrSixteenBitPcmAndSaysWhy) {
    const std::string data = chunk("data", "abcd");
    // The extensible float case must report 3, the tag inside the sub-format, and not 0xFFFE.
    // Cutting fmt to 12 bytes leaves tag, channels, rate and byte rate, so the block alignment is
    // the first field missing.
    const struct {
        const char* name;
        std::string data, reason;
    } cases[] = {
        {"empty", "", "not a RIFF file"},
        {"not RIFF", "RIFX" + riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + data).substr(4), "not a RIFF file"},
        {"not WAVE", "RIFF\0\0\0\0AVI " + chunk("fmt ", fmtBody(1, 1, 8000, 8)) + data, "not a WAVE file"},
        {"no data", riff(chunk("fmt ", fmtBody(1, 1, 8000, 8))), "the WAVE file has no data chunk"},
        {"no fmt", riff(data), "the WAVE file has no fmt chunk"},
        {"float", riff(chunk("fmt ", fmtBody(3, 1, 8000, 32)) + data), "the WAVE format 3 is not PCM"},
        {"extensible float", riff(chunk("fmt ", fmtBody(3, 1, 8000, 32, true)) + data), "the WAVE format 3 is not PCM"},
        {"24-bit", riff(chunk("fmt ", fmtBody(1, 1, 8000, 24)) + data), "the sample size of 24 bits is not 8 or 16"},
        {"three channels", riff(chunk("fmt ", fmtBody(1, 3, 8000, 16)) + data),
         "the WAVE file has 3 channels; 1 or 2 are played"},
        {"rate 0", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data), "the sample rate 0 is not usable"},
        {"fmt cut short", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16).substr(0, 12)) + data),
         "the block alignment runs past the end of the fmt chunk"},
    };
    for (const auto& c : cases) {
        auto got = DecodeWav(c.data);
        ASSERT_FALSE(got) << c.name;
        EXPECT_EQ(got.error().text, c.reason) << c.name;
    }
}

TEST(WavTest, EveryTruncationIsSafe) {
    std::mt19937 rng(3);
    // EncodeWav's first 44 bytes are its RIFF, fmt and data headers; dropping them leaves 12 bytes
    // of samples, three stereo frames or 6 values, for the chunk built here.
    const std::string full = riff(chunk("LIST", "x") + chunk("fmt ", fmtBody(1, 2, 8000, 16)) +
                                  chunk("data", EncodeWav(randomSound(8000, 2, 16, 3, rng)).substr(44)));
    for (size_t n = 0; n <= full.size(); ++n) {
        auto got = DecodeWav(std::string_view(full).substr(0, n));
        if (got) {
            EXPECT_LE(got->samples.size(), 6u);
        }
    }
    // The whole file must decode, otherwise the loop above would also pass with a decoder that
    // refuses everything.
    EXPECT_TRUE(DecodeWav(full));
}

}  // namespace
}  // namespace kl
