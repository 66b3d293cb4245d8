/*
 * Checks PackBits compression in both directions. Hand-made packed bytes go through UnpackBits
 * into a buffer of known filler, which pins down the header bytes and the ways a stream can end
 * early. Then the output of PackBits is unpacked again and must equal its source, within a bound
 * on its size.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/pict/PackBits.h"

namespace kl {
namespace {

// Bytes that UnpackBits does not write keep the '.' put there first, so a short result shows where
// the output stopped.
std::string unpack(std::string_view packed, size_t len, size_t unit, bool* full = nullptr) {
    std::string out(len, '.');
    bool f = UnpackBits(packed, reinterpret_cast<uint8_t*>(out.data()), len, unit);
    if (full) *full = f;
    return out;
}

TEST(PackBitsTest, UnpacksLiteralsRepeatsAndSkips) {
    const struct {
        // Header bytes count as signed: 0x02 copies the next 2 + 1 units and 0xFE (-2) repeats the
        // next unit 2 + 1 times, hence "abc" and then "zzz".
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
        bool full = false;
        EXPECT_EQ(unpack(c.packed, c.len, c.unit, &full), c.expect) << testing::PrintToString(c.packed);
        EXPECT_EQ(full, c.full) << testing::PrintToString(c.packed);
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
            // The worst case is all literals, with one header byte for up to 128 bytes: 129 bytes
            // may take 129 + 2 = 131.
            EXPECT_LE(packed.size(), n + (n + 127) / 128) << n << "/" << kind;
        }
    }
}

}  // namespace
}  // namespace kl
