// Sound resources with compressed sound headers: every sample format old
// games used, from resources built here byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"
#include "formats/snd/SoundResource.h"

namespace kl {
namespace {

// A format 2 resource with one bufferCmd and a compressed header of the
// given format, compression ID, channels, rate (16.16) and packet count.
std::string Compressed(const char* format, int16_t compressionID, int channels, uint32_t rate, uint32_t packets,
                       unsigned sampleSize, const std::string& samples) {
    ByteWriter w;
    w.u16(2);  // format 2
    w.u16(0);  // reference count
    w.u16(1);  // one command
    w.u16(0x8000 | 81);
    w.u16(0);
    w.u32(14);  // the header follows
    w.u32(0);   // samplePtr
    w.u32(uint32_t(channels));
    w.u32(rate);
    w.u32(0);
    w.u32(0);
    w.u8(0xFE);  // compressed header
    w.u8(60);
    w.u32(packets);
    for (int i = 0; i < 10; ++i) w.u8(0);  // AIFFSampleRate (unused)
    w.u32(0);                              // markerChunk
    w.bytes(std::string_view(format, 4));
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.s16(compressionID);
    w.u16(0);
    w.u16(0);
    w.u16(uint16_t(sampleSize));
    w.bytes(samples);
    return w.take();
}

std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(char(b));
    return s;
}

std::string Float32(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return Bytes({int(b >> 24), int(b >> 16 & 255), int(b >> 8 & 255), int(b & 255)});
}
std::string Float64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    std::string s;
    for (int i = 7; i >= 0; --i) s.push_back(char(b >> (8 * i)));
    return s;
}

TEST(CompressedSound, PlainEncodingsGiveTheirSamples) {
    struct Case {
        const char* format;
        unsigned bits;
        int channels;
        std::string data;
        std::vector<int16_t> want;
    } cases[] = {
        {"raw ", 8, 1, Bytes({0x80, 0xFF, 0x00}), {0, 127 * 256, -128 * 256}},
        {"twos", 8, 1, Bytes({0x00, 0x7F, 0x80}), {0, 127 * 256, -128 * 256}},
        {"twos", 16, 2, Bytes({0x12, 0x34, 0xFF, 0xFE}), {0x1234, -2}},
        {"sowt", 16, 1, Bytes({0x34, 0x12, 0xFE, 0xFF}), {0x1234, -2}},
        {"in24", 24, 1, Bytes({0x12, 0x34, 0x56, 0x80, 0x00, 0x01}), {0x1234, -32768}},
        {"in32", 32, 1, Bytes({0x7F, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), {32767, -1}},
        {"fl32", 32, 1, Float32(0.5f) + Float32(-1.0f) + Float32(4.0f), {16384, -32768, 32767}},
        {"fl64", 64, 1, Float64(-0.25) + Float64(0.0), {-8192, 0}},
        // G.711: the codes of zero, and of the largest values of either sign.
        {"ulaw", 8, 1, Bytes({0xFF, 0x80, 0x00}), {0, 32124, -32124}},
        {"alaw", 8, 1, Bytes({0xD5, 0x55, 0xAA, 0x2A}), {8, -8, 32256, -32256}},
    };
    for (const Case& c : cases) {
        const size_t frames = c.want.size() / size_t(c.channels);
        auto pcm = DecodeSndResource(Compressed(c.format, -1, c.channels, 22050u << 16, uint32_t(frames), c.bits, c.data));
        ASSERT_TRUE(pcm) << c.format;
        EXPECT_EQ(pcm->samples, c.want) << c.format << " " << c.bits;
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->sampleRate, 22050);
    }
}

TEST(CompressedSound, Ima4PacketsFollowThePublishedStepTable) {
    // One packet: predictor 0, step index 0, then 64 codes of 7 (low nibble
    // first). Each code 7 adds step/8 + step/4 + step/2 + step and moves the
    // index up 8: steps 7, 16, 34, 73 give 11, 41, 104, 240.
    std::string packet = Bytes({0, 0}) + std::string(32, char(0x77));
    auto pcm = DecodeSndResource(Compressed("ima4", -1, 1, 22050u << 16, 1, 16, packet));
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->samples.size(), 64u);
    EXPECT_EQ(std::vector<int16_t>(pcm->samples.begin(), pcm->samples.begin() + 4),
              (std::vector<int16_t>{11, 41, 104, 240}));
    EXPECT_EQ(pcm->samples.back(), 32767);  // it climbs to the top and stays
    // Stereo: a packet of the left channel, then one of the right.
    std::string silent = Bytes({0, 0}) + std::string(32, '\0');
    auto stereo = DecodeSndResource(Compressed("ima4", -1, 2, 22050u << 16, 1, 16, packet + silent));
    ASSERT_TRUE(stereo);
    ASSERT_EQ(stereo->samples.size(), 128u);
    EXPECT_EQ(stereo->samples[0], 11);
    EXPECT_EQ(stereo->samples[1], 0);
    EXPECT_EQ(stereo->samples[2], 41);
}

TEST(CompressedSound, MaceGivesSixSamplesAPacketByFormatOrByTheOldCompressionIDs) {
    struct Case {
        const char* format;
        int16_t id;
        size_t bytesPerPacket;
    } cases[] = {{"MAC3", -1, 2}, {"MAC6", -1, 1}, {"\0\0\0\0", 3, 2}, {"NONE", 4, 1}};
    for (const Case& c : cases) {
        for (int channels : {1, 2}) {
            const uint32_t packets = 40;
            std::string data(packets * c.bytesPerPacket * size_t(channels), char(0x5A));
            auto pcm = DecodeSndResource(Compressed(c.format, c.id, channels, 0x56EE8BA3, packets, 8, data));
            ASSERT_TRUE(pcm) << c.id;
            EXPECT_EQ(pcm->samples.size(), size_t(packets) * 6 * size_t(channels)) << c.id;
            EXPECT_EQ(pcm->sampleRate, 22255);  // 22254.54 Hz
            bool sounds = false;
            for (int16_t s : pcm->samples) sounds |= s != 0;
            EXPECT_TRUE(sounds) << c.id;
        }
    }
}

TEST(CompressedSound, CutShortDataKeepsItsWholePacketsAndUnknownFormatsAreRefused) {
    std::string packet = Bytes({0, 0}) + std::string(32, char(0x77));
    auto pcm = DecodeSndResource(Compressed("ima4", -1, 1, 11025u << 16, 5, 16, packet + packet.substr(0, 20)));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size(), 64u);
    auto mace = DecodeSndResource(Compressed("MAC3", -1, 2, 11025u << 16, 1000, 8, std::string(7, '\1')));
    ASSERT_TRUE(mace);
    EXPECT_EQ(mace->samples.size(), 6u * 2);  // one whole stereo packet of the seven bytes

    const std::string unknown = Compressed("QDM2", -1, 1, 22050u << 16, 10, 16, std::string(100, '\0'));
    auto refused = DecodeSndResource(unknown);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "the compressed sound format 'QDM2', 16-bit, compression ID -1 cannot be decoded");
    EXPECT_FALSE(DecodeSndResource(Compressed("twos", -1, 3, 22050u << 16, 1, 16, std::string(6, '\0'))));
}

}  // namespace
}  // namespace kl
