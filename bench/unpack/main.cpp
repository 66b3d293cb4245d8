// bench/unpack: unpacking the rows of a card picture as the load bench makes
// them (440 x 300, 32-bit, each row's planes packed as one PackBits stream;
// flat runs of 1 to 23 pixels whose colour changes per run, 12 % noise),
// against copying the unpacked bytes (the memory floor). Prints the time per
// picture of the unpacking alone and of the unpacking with the conversion to
// 0x00RRGGBB, as the decoder reads the rows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "formats/io/ByteReader.h"
#include "formats/pict/PackBits.h"
#include "formats/pict/PictFormat.h"

using namespace kl;

namespace {

constexpr int kWidth = 440, kHeight = 300;

// Set by --count N: each step is run N times and not timed (for counting
// instructions under valgrind --tool=callgrind).
long gCount = 0;

// Seconds per call of fn: the fastest of ten batches of about 25 ms each
// (the machine is shared; the fastest batch is the least disturbed).
double Time(const std::function<void()>& fn) {
    using Clock = std::chrono::steady_clock;
    if (gCount > 0) {
        for (long i = 0; i < gCount; ++i) fn();
        return 1;
    }
    for (int i = 0; i < 10; ++i) fn();  // warm up
    double best = 1e9;
    for (int batch = 0; batch < 10; ++batch) {
        long n = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            for (int i = 0; i < 10; ++i) fn();
            n += 10;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.025);
        best = std::min(best, elapsed / double(n));
    }
    return best;
}

// The planes of each row, as the encoder lays them out before packing.
std::vector<std::vector<uint8_t>> CardRows(std::mt19937& rng) {
    std::vector<std::vector<uint8_t>> rows;
    const unsigned base[3] = {unsigned(rng() % 256), unsigned(rng() % 256), unsigned(rng() % 256)};
    for (int y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> px;  // r, g, b per pixel
        while (px.size() < size_t(kWidth) * 3) {
            const int run = 1 + int(rng() % 23);
            const bool noisy = rng() % 100 < 12;
            uint8_t c[3];
            for (int k = 0; k < 3; ++k) c[k] = uint8_t(base[k] + unsigned(y) + rng() % 8);
            for (int i = 0; i < run; ++i)
                for (int k = 0; k < 3; ++k) px.push_back(noisy ? uint8_t(rng()) : c[k]);
        }
        std::vector<uint8_t> planes(size_t(kWidth) * 3);
        for (int x = 0; x < kWidth; ++x)
            for (int k = 0; k < 3; ++k) planes[size_t(k * kWidth + x)] = px[size_t(x) * 3 + size_t(k)];
        rows.push_back(std::move(planes));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--count") gCount = std::atol(argv[2]);
    std::mt19937 rng(15);
    const auto rows = CardRows(rng);
    // The picture's pixel data: each row's length (u16, rowBytes > 250) and its packed bytes.
    std::string data, flat;
    size_t packets = 0;
    for (const auto& r : rows) {
        const std::string packed = PackBits(r.data(), r.size());
        data.push_back(char(packed.size() >> 8));
        data.push_back(char(packed.size() & 255));
        data += packed;
        flat.append(reinterpret_cast<const char*>(r.data()), r.size());
        for (size_t in = 0; in < packed.size(); ++packets) {
            const int flag = int8_t(packed[in]);
            in += flag >= 0 ? size_t(flag) + 2 : 2;
        }
    }
    data.append(64, '\0');  // what follows the pixel data in a picture

    pict::PixMapInfo pm;
    pm.isPixMap = true;
    pm.rowBytes = kWidth * 4;
    pm.bounds = {0, 0, kHeight, kWidth};
    pm.packType = 4;
    pm.pixelSize = 32;
    pm.cmpCount = 3;
    const pict::Palette pal{};

    std::vector<uint8_t> out(size_t(kWidth) * 3 + kUnpackSlack);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    std::vector<char> copy(flat.size());
    volatile size_t sink = 0;

    const double tCopy = Time([&] {
        std::memcpy(copy.data(), flat.data(), flat.size());
        sink = sink + size_t(copy[size_t(sink) % copy.size()]);
    });
    const double tUnpack = Time([&] {
        ByteReader r(data);
        size_t total = 0;
        for (int y = 0; y < kHeight; ++y) {
            const size_t count = r.u16();
            const std::string_view row = r.bytes(count);
            total += UnpackBitsFast(row, row.size() + r.remaining(), out.data(), size_t(kWidth) * 3);
        }
        sink = sink + total;
    });
    std::vector<uint8_t> out2(out.size());
    const double tPairs = Time([&] {
        ByteReader r(data);
        size_t total = 0;
        for (int y = 0; y < kHeight; y += 2) {
            UnpackJob a, b;
            a.packed = r.bytes(r.u16());
            a.readable = a.packed.size() + r.remaining();
            b.packed = r.bytes(r.u16());
            b.readable = b.packed.size() + r.remaining();
            a.out = out.data(), b.out = out2.data();
            a.outLen = b.outLen = size_t(kWidth) * 3;
            UnpackBitsFastPair(a, b);
            total += a.got + b.got;
        }
        sink = sink + total;
    });
    const double tRows = Time([&] {
        ByteReader r(data);
        pict::PixelRows pr(r, pm, true, pal);
        for (int y = 0; y < kHeight; ++y) {
            pr.next(true);
            pr.pixels(0, kWidth, &pixels[size_t(y) * kWidth]);
        }
        sink = sink + pixels[size_t(sink) % pixels.size()];
    });
    std::printf("picture %dx%d: %zu bytes packed, %zu packets (%.1f bytes each)\n", kWidth, kHeight,
                data.size(), packets, double(flat.size()) / double(packets));
    std::printf("unpack: %.1f us per picture (%.1f x a copy of the unpacked bytes, %.2f ns per packet)\n",
                tUnpack * 1e6, tUnpack / tCopy, tUnpack * 1e9 / double(packets));
    std::printf("unpack two rows at a time: %.1f us per picture (%.1f x the copy)\n", tPairs * 1e6, tPairs / tCopy);
    std::printf("unpack and convert rows: %.1f us per picture (%.1f x the copy)\n", tRows * 1e6, tRows / tCopy);
    return 0;
}
