#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formats/pict/PackBits.h"
#include "support/ReferenceUnpack.h"

namespace kl {
namespace {

using test::ReferenceUnpackBits;

// The plain unpacking: what it writes, '.' where it writes nothing.
std::string unpack(std::string_view packed, size_t len, size_t unit, size_t* written = nullptr) {
    std::string out(len, '.');
    const size_t n = ReferenceUnpackBits(packed, reinterpret_cast<uint8_t*>(out.data()), len, unit);
    if (written) *written = n;
    return out;
}

// The player's unpacking, with the room it may write beyond the row.
std::string unpackFast(std::string_view packed, size_t len, size_t unit) {
    std::vector<uint8_t> out(len + kUnpackSlack, '.');
    const size_t got = UnpackBitsFast(packed, packed.size(), out.data(), len, unit);
    return std::string(out.begin(), out.begin() + std::ptrdiff_t(got)) + std::string(len - got, '.');
}

TEST(PackBitsTest, UnpacksLiteralsRepeatsAndSkips) {
    const struct {
        std::string packed;
        size_t len, unit;
        std::string expect;
        bool full;
    } cases[] = {
        {std::string("\x02" "abc" "\xFE" "z", 6), 6, 1, "abczzz", true},
        {std::string("\x80" "\x00" "q", 3), 1, 1, "q", true},             // -128 is skipped
        {std::string("\xFF" "ab" "\x00" "cd", 6), 6, 2, "ababcd", true},  // 2-byte units
        {std::string("\xF0" "x", 2), 4, 1, "xxxx", true},                 // repeat past the end: dropped
        {std::string("\x05" "ab", 3), 4, 1, "ab..", false},               // literal cut short
        {std::string("\xFE", 1), 2, 1, "..", false},                      // repeat without its byte
        {std::string("\xFE" "a", 2), 2, 2, "..", false},                  // repeat without its whole unit
        {"", 2, 1, "..", false},
    };
    for (const auto& c : cases) {
        size_t written = 0;
        EXPECT_EQ(unpack(c.packed, c.len, c.unit, &written), c.expect) << testing::PrintToString(c.packed);
        EXPECT_EQ(written == c.len, c.full) << testing::PrintToString(c.packed);
        EXPECT_EQ(unpackFast(c.packed, c.len, c.unit), c.expect) << testing::PrintToString(c.packed);
    }
}

TEST(PackBitsTest, PackingRoundTripsAndStaysSmall) {
    std::mt19937 rng(12);
    for (size_t n : {0u, 1u, 2u, 3u, 127u, 128u, 129u, 300u, 1000u}) {
        for (int kind = 0; kind < 3; ++kind) {
            std::string src(n, '\0');
            for (auto& c : src) c = char(kind == 0 ? rng() : kind == 1 ? 'a' : (rng() % 3 ? 'a' : 'b'));
            std::string packed = PackBits(reinterpret_cast<const uint8_t*>(src.data()), n);
            EXPECT_EQ(unpack(packed, n, 1), src) << n << "/" << kind;
            EXPECT_LE(packed.size(), n + (n + 127) / 128) << n << "/" << kind;
        }
    }
}

// The fast unpacking with the processor's wide operations, where it has
// them, or with the plain steps, for as long as it lives.
struct WideSteps {
    explicit WideSteps(bool on) { UseWideUnpacking(on); }
    ~WideSteps() { UseWideUnpacking(true); }
};

// How many bytes the plain unpacking writes.
size_t writtenBy(std::string_view packed, size_t len, size_t unit) {
    size_t written = 0;
    unpack(packed, len, unit, &written);
    return written;
}

// The block-wise unpacking writes what the plain one writes, also for
// damaged rows and whatever lies after the packed data in memory.
TEST(PackBitsTest, FastUnpackingAgreesWithTheCarefulOne) {
    std::mt19937 rng(15);
    for (int round = 0; round < 6000; ++round) {
        const WideSteps wide(round % 4 < 2);
        const size_t unit = round % 5 == 0 ? 2 : 1;
        const size_t len = 1 + rng() % 700;
        std::string src(len, '\0');
        for (auto& c : src) c = char(rng() % 4 ? 'a' + rng() % 2 : rng());
        // Mostly packed rows, some cut short or wholly random.
        std::string packed = round % 7 == 0 ? std::string(rng() % 400, '\0')
                                            : PackBits(reinterpret_cast<const uint8_t*>(src.data()), len);
        if (round % 7 == 0) for (auto& c : packed) c = char(rng());
        if (round % 3 == 0 && !packed.empty()) packed.resize(rng() % packed.size());
        const size_t tail = round % 2 ? 0 : 400;  // bytes readable beyond the data
        std::string memory = packed + std::string(tail, '\x7F');
        std::vector<uint8_t> out(len + kUnpackSlack, 0);
        const size_t got = UnpackBitsFast(std::string_view(memory.data(), packed.size()), memory.size(), out.data(),
                                          len, unit);
        const std::string plain = unpack(packed, len, unit);
        ASSERT_EQ(got, writtenBy(packed, len, unit)) << round;
        EXPECT_EQ(std::string(out.begin(), out.begin() + std::ptrdiff_t(got)), plain.substr(0, got)) << round;
    }
}

// Packed data of every kind of packet in any order: short and long
// literals and repeats, -128 flags, and an end anywhere (also inside a
// packet), with further bytes beyond that may be read.
std::string AnyPackets(std::mt19937& rng, size_t& readable) {
    std::string packed;
    const size_t packets = rng() % 90;
    for (size_t k = 0; k < packets; ++k) {
        const unsigned kind = rng() % 10;
        const int n = kind < 4 ? int(rng() % 32)             // short literal
                      : kind < 8 ? -int(rng() % 32) - 1      // short repeat
                      : kind == 8 ? int(rng() % 256) - 128   // any flag, long runs and -128 among them
                                  : -128;
        packed.push_back(char(int8_t(n)));
        const size_t bytes = n >= 0 ? size_t(n) + 1 : n == -128 ? 0 : 1;
        for (size_t b = 0; b < bytes; ++b) packed.push_back(char(rng()));
    }
    if (rng() % 3 == 0 && !packed.empty()) packed.resize(rng() % packed.size());
    readable = packed.size() + (rng() % 2 ? 0 : rng() % 300);
    return packed;
}

// Two rows unpacked at once come out as each does alone: the same bytes and
// the same length, whichever row ends first, whole or damaged.
TEST(PackBitsTest, TwoRowsAtOnceAgreeWithOneAtATime) {
    std::mt19937 rng(16);
    struct Row {
        std::string memory;  // the packed bytes and what may be read beyond them
        size_t size = 0, len = 0;
    };
    auto row = [&] {
        Row r;
        size_t readable = 0;
        const std::string packed = AnyPackets(rng, readable);
        r.memory = packed + std::string(readable - packed.size(), '\x81');
        r.size = packed.size();
        r.len = rng() % 4 == 0 ? rng() % 64 : 1 + rng() % 1500;
        return r;
    };
    for (int round = 0; round < 8000; ++round) {
        const WideSteps wide(round % 2 == 0);
        Row rows[2] = {row(), row()};
        std::vector<uint8_t> alone[2], together[2];
        size_t got[2] = {};
        UnpackJob jobs[2];
        for (int k = 0; k < 2; ++k) {
            const std::string_view packed(rows[k].memory.data(), rows[k].size);
            alone[k].assign(rows[k].len + kUnpackSlack, 0);
            together[k].assign(rows[k].len + kUnpackSlack, 0);
            got[k] = UnpackBitsFast(packed, rows[k].memory.size(), alone[k].data(), rows[k].len);
            ASSERT_EQ(got[k], writtenBy(packed, rows[k].len, 1)) << round;
            jobs[k] = {packed, rows[k].memory.size(), together[k].data(), rows[k].len};
        }
        UnpackBitsFastPair(jobs[0], jobs[1]);
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(jobs[k].got, got[k]) << round << "/" << k;
            const std::string plain = unpack(std::string_view(rows[k].memory.data(), rows[k].size), rows[k].len, 1);
            const auto end = std::ptrdiff_t(got[k]);
            EXPECT_EQ(std::string(alone[k].begin(), alone[k].begin() + end), plain.substr(0, got[k])) << round;
            EXPECT_EQ(std::string(together[k].begin(), together[k].begin() + end), plain.substr(0, got[k]))
                << round << "/" << k;
        }
    }
}

}  // namespace
}  // namespace kl
