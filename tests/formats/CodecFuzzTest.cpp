// Random and mutated bytes into every decoder: nothing may crash, read out of
// bounds (the sanitizer build checks that) or decode to something its own
// encoder cannot give back. Fixed seeds, bounded counts.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"
#include "formats/snd/SoundResource.h"
#include "formats/wav/WavFile.h"
#include "formats/styl/Styl.h"

namespace kl {
namespace {

using Rng = std::mt19937;

// Makes one to four edits, each on the result of the one before, so the position is drawn anew
// from the current length. The string may become empty on the way; then only an insertion changes
// it, and the other kinds do nothing.
std::string mutate(std::string s, Rng& rng) {
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 5);
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const size_t at = s.empty() ? 0 : rng() % s.size();
        switch (kind(rng)) {
        case 0:
            if (!s.empty()) s[at] = char(byte(rng));
            break;
        case 1:
            if (!s.empty()) s[at] = char(uint8_t(s[at]) ^ (1u << (rng() % 8)));
            break;
        case 2: {  // a value that often breaks length checks
            static const uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
            if (!s.empty()) s[at] = char(interesting[rng() % 6]);
            break;
        }
        case 3:
            s.insert(at, 1, char(byte(rng)));
            break;
        case 4:
            if (!s.empty()) s.erase(at, 1 + rng() % 8);
            // erase stops at the end of the string, so a count of up to 8 is fine even at the last
            // byte.
            break;
        case 5:
            // at is below the length of a string that is not empty, so this cuts off at least one
            // byte.
            s.resize(at);
            break;
        }
    }
    return s;
}

std::string randomBytes(Rng& rng, size_t maxLen) {
    std::string s(rng() % (maxLen + 1), '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

// Feeds seeds, their mutations, and random tails after each seed's first
// bytes to `decode`.
void fuzz(const std::vector<std::string>& seeds, unsigned seed, int rounds,
          const std::function<void(std::string_view)>& decode) {
    // Each call of mutate gets its own copy of the seed, so damage does not pile up over the
    // rounds. For the seven pictures and 6000 rounds this makes 7 * (1 + 6000 + 750) + 6000 =
    // 53257 calls of decode.
    Rng rng(seed);
    for (const auto& s : seeds) {
        decode(s);
        for (int i = 0; i < rounds; ++i) decode(mutate(s, rng));
        for (int i = 0; i < rounds / 8; ++i)
            decode(s.substr(0, rng() % (s.size() + 1)) + randomBytes(rng, 64));
    }
    for (int i = 0; i < rounds; ++i) decode(randomBytes(rng, 256));
}

std::vector<std::string> pictSeeds() {
    Rng rng(1);
    std::vector<std::string> seeds;
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {70, 3}}) {
        Picture p(w, h);
        // Both masks keep the top byte clear, and the smaller one leaves a value of at most 255,
        // so full colours and small values are mixed.
        for (auto& px : p.pixels()) px = rng() & (rng() % 2 ? 0xFFFFFF : 0x0000FF);
        seeds.push_back(EncodePict(p));
    }
    using test::PictWriter;
    {  // an indexed image with a colour table and a pattern before it
        PictWriter pw({0, 0, 2, 20});
        pw.opcode(0x0012), pw.data().u16(1), pw.data().u32(0), pw.data().u32(0);
        pw.pixMap(8, {0, 0, 8, 8}, 0, 8, 1);
        pw.colorTable({0, 0xFFFFFF});
        pw.rows(std::vector<test::Row>(8, test::Row(8, 1)), 8, true);
        pw.opcode(0x0099);
        pw.pixMap(20, {0, 0, 2, 20}, 0, 8, 1);
        pw.colorTable({0x112233, 0x445566, 0x778899});
        pw.rects({0, 0, 2, 20}, {0, 0, 4, 40});
        // The length 10 counts its own two bytes and the eight that follow. 0x00020014 holds 2 and
        // 20, the lower right corner of the image.
        pw.data().u16(10), pw.data().u32(0), pw.data().u32(0x00020014);
        pw.rows({test::Row(20, 1), test::Row(20, 2)}, 20, true);
        seeds.push_back(pw.finish());
    }
    {  // version 1 bitmap
        PictWriter pw({0, 0, 2, 64}, 1);
        pw.opcode(0xA1), pw.data().u16(1), pw.data().u16(1), pw.data().u8(0);
        pw.opcode(0x98);
        pw.bitMap(8, {0, 0, 2, 64});
        pw.rects({0, 0, 2, 64}, {0, 0, 2, 64});
        pw.rows({test::Row(8, 0xAA), test::Row(8, 0x0F)}, 8, true);
        seeds.push_back(pw.finish());
    }
    {  // 16-bit direct pixels, packed
        PictWriter pw({0, 0, 2, 8});
        pw.opcode(0x009A), pw.data().u32(0xFF);
        pw.pixMap(16, {0, 0, 2, 8}, 3, 16, 3);
        pw.rects({0, 0, 2, 8}, {0, 0, 2, 8});
        pw.rows({test::Row(16, 0x12), test::Row(16, 0x7F)}, 16, true, 2);
        seeds.push_back(pw.finish());
    }
    {  // shapes, a clip region, text and a QuickTime image
        PictWriter pw({0, 0, 6, 8});
        auto& d = pw.data();
        // The region's length again counts itself: 2 bytes, 8 for the bounding box and 10 for the
        // five words of the next line. There 0x7FFF first ends the row and then the region.
        pw.opcode(0x0001), d.u16(10 + 8 + 2), d.u32(0), d.u32(0x00060008);
        d.s16(0), d.s16(0), d.s16(4), d.s16(0x7FFF), d.s16(0x7FFF);
        pw.opcode(0x0051), d.u32(0), d.u32(0x00050007);
        pw.opcode(0x0061), d.u32(0), d.u32(0x00060008), d.s16(45), d.s16(200);
        // 22 is 2 bytes for the length, 8 for the bounding box and 12 for three corner points of 4
        // bytes each.
        pw.opcode(0x0071), d.u16(22), d.u32(0), d.u32(0x00060008), d.u32(0), d.u32(0x00060008), d.u32(0x00060000);
        pw.opcode(0x0020), d.u32(0), d.u32(0x00050007);
        pw.opcode(0x0028), d.u32(0x00050000), d.u8(2), d.bytes("Ab");
        Picture img(2, 2);
        pw.quickTime("png ", 2, 2, 24, EncodePng(img), 1, 1);
        seeds.push_back(pw.finish());
    }
    return seeds;
}

TEST(CodecFuzzTest, PictDecoderSurvivesDamagedData) {
    int decoded = 0;
    fuzz(pictSeeds(), 101, 6000, [&](std::string_view d) {
        auto p = DecodePict(d);
        if (!p) {
            // A failed ASSERT leaves only this lambda, not the test, so the remaining inputs are
            // still decoded.
            ASSERT_FALSE(p.error().text.empty());  // every refusal says why
            return;
        }
        ++decoded;
        ASSERT_FALSE(p->empty());
        ASSERT_LE(p->width(), pict::kMaxSide);
        ASSERT_LE(p->height(), pict::kMaxSide);
        // Pictures of up to 4096 pixels, such as 64 by 64, must come back equal after being
        // encoded and decoded again; larger ones are checked for their size only.
        if (p->width() * p->height() <= 4096) {
            auto again = DecodePict(EncodePict(*p));
            ASSERT_TRUE(again && *again == *p);
        }
    });
    EXPECT_GT(decoded, 100);  // the mutations reach the image decoding, not just the header checks
}

TEST(CodecFuzzTest, SoundDecodersSurviveDamagedData) {
    Rng rng(2);
    std::vector<std::string> snd, wav;
    for (auto [ch, bits] : {std::pair{1, 8}, {2, 8}, {1, 16}, {2, 16}}) {
        PcmSound p{11025, ch, bits, {}};
        // Twelve frames for each form. An 8-bit sample is a multiple of 256, with its low byte
        // zero, since the encoding has no room for more and the sound could not come back equal.
        for (int i = 0; i < 12 * ch; ++i) p.samples.push_back(int16_t(bits == 8 ? (rng() % 256) * 256 : rng()));
        snd.push_back(EncodeSndResource(p));
        wav.push_back(EncodeWav(p));
    }
    auto check = [](std::string_view d, const Decoded<PcmSound>& s,
                    const std::function<Decoded<PcmSound>(std::string_view)>& decode,
                    const std::function<std::string(const PcmSound&)>& encode) {
        if (!s) {
            ASSERT_FALSE(s.error().text.empty());
            return;
        }
        // Ties the output to the input: 50 bytes may give at most 100 samples, so a large count in
        // a damaged header cannot produce sound that has no data behind it.
        ASSERT_LE(s->samples.size(), d.size() * 2);
        ASSERT_EQ(s->samples.size() % size_t(s->channels), 0u);
        // The decoded sound, not the damaged input, is what must survive the round trip, as many
        // different inputs may decode to the same samples.
        auto back = decode(encode(*s));
        ASSERT_TRUE(back) << back.error().text;
        ASSERT_EQ(*back, *s);
    };
    fuzz(snd, 202, 4000, [&](std::string_view d) { check(d, DecodeSndResource(d), DecodeSndResource, EncodeSndResource); });
    fuzz(wav, 203, 4000, [&](std::string_view d) { check(d, DecodeWav(d), DecodeWav, EncodeWav); });
}

TEST(CodecFuzzTest, StyleParserSurvivesDamagedData) {
    StyleRuns runs = {{0, 16, 12, 3, 1, 12, 1, 2, 3}, {9, 20, 15, 4, 2, 14, 4, 5, 6}};
    fuzz({EncodeStyl(runs)}, 303, 1500, [&](std::string_view d) {
        StyleRuns got = ParseStyl(std::string(d));
        // A run takes 20 bytes, so 45 bytes of input can hold two runs at most, whatever count the
        // data claims.
        ASSERT_LE(got.size() * 20, d.size());
        ASSERT_EQ(ParseStyl(EncodeStyl(got)), got);
    });
}

}  // namespace
}  // namespace kl
