// The pixel images inside pictures: PixMap and ColorTable records and the
// rows of pixel data.
#include <algorithm>

// 32 pixels at a time on processors that have it, chosen at run time.
#include "base/cpu/Avx2.h"
#include "base/cpu/Sse2.h"
#include "formats/pict/PackBits.h"
#include "formats/pict/PictFormat.h"

namespace kl::pict {

#if KL_HAVE_AVX2
namespace {

// 0x00RRGGBB of 32 pixels at a time from the three planes, as the 16 at a
// time below; the quarters of each plane are first put in the order in which
// the in-lane interleaving takes them. Returns the pixels done.
KL_TARGET_AVX2 int PlanarToXrgbAvx2(const uint8_t* r, const uint8_t* g, const uint8_t* b, int n,
                                                     uint32_t* out) {
    // A whole vector is loaded and stored on each pass, so the loop takes full groups of 32 only.
    // What is left, 4 pixels when n is 100, is the caller's to finish.
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        // 0xD8 puts the quarters in the order 0, 2, 1, 3. The low unpack, which takes the low 8
        // bytes of each lane, then gets pixels 0-7 and 8-15, and the high one 16-23 and 24-31.
        const __m256i rv = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i)), 0xD8);
        const __m256i gv = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + i)), 0xD8);
        const __m256i bv = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)), 0xD8);
        const __m256i bgLo = _mm256_unpacklo_epi8(bv, gv), bgHi = _mm256_unpackhi_epi8(bv, gv);
        const __m256i r0Lo = _mm256_unpacklo_epi8(rv, zero), r0Hi = _mm256_unpackhi_epi8(rv, zero);
        // Lane 0 of the low halves holds pixels 0-7, lane 1 pixels 8-15.
        const __m256i p0 = _mm256_unpacklo_epi16(bgLo, r0Lo), p1 = _mm256_unpackhi_epi16(bgLo, r0Lo);
        const __m256i p2 = _mm256_unpacklo_epi16(bgHi, r0Hi), p3 = _mm256_unpackhi_epi16(bgHi, r0Hi);
        auto* to = reinterpret_cast<__m256i*>(out + i);
        // Lane 0 of p0 and p1 holds pixels 0-3 and 4-7, lane 1 holds 8-11 and 12-15. 0x20 joins
        // the two low lanes and 0x31 the two high ones, which puts the pixels back in column
        // order.
        _mm256_storeu_si256(to, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return i;
}

}  // namespace
#endif

bool ReadPixMap(ByteReader& r, PixMapInfo& pm) {
    unsigned rb = r.u16();
    pm.isPixMap = (rb & 0x8000) != 0;
    pm.rowBytes = int(rb & 0x3FFF);
    pm.bounds = readRect(r);
    // These stand for a BitMap, whose record ends after the bounds. They are set each time, so a
    // reused pm keeps nothing of an earlier record.
    pm.packType = 0;
    pm.pixelSize = 1;
    pm.cmpCount = 1;
    if (pm.isPixMap) {
        r.skip(2);  // pmVersion
        pm.packType = r.u16();
        r.skip(4 + 4 + 4 + 2);  // packSize, hRes, vRes, pixelType
        pm.pixelSize = r.u16();
        pm.cmpCount = r.u16();
        r.skip(2 + 4 + 4 + 4);  // cmpSize, planeBytes, pmTable, pmReserved
    }
    if (!r.ok()) return false;
    const int w = pm.bounds.width(), h = pm.bounds.height();
    switch (pm.pixelSize) {
    case 1: case 2: case 4: case 8: case 16: case 32: break;
    default: return false;
    }
    // A row must have room for its pixels: 10 pixels of 1 bit fit 2 row bytes (10 <= 16), 17 do
    // not. The column arithmetic in PixelRows::pixel relies on this, as it checks no bounds
    // itself.
    return w > 0 && h > 0 && pm.rowBytes > 0 && int64_t(w) * pm.pixelSize <= int64_t(pm.rowBytes) * 8;
}

bool ReadColorTable(ByteReader& r, Palette& pal) {
    pal.fill(0);
    r.skip(4);  // ctSeed
    const bool device = (r.u16() & 0x8000) != 0;  // entries in order, values unused
    // The record stores the count less one, so 0xFFFF means 65536 entries; the sum is made in
    // unsigned so that it does not wrap to 0.
    const unsigned count = unsigned(r.u16()) + 1;
    if (!r.need(size_t(count) * 8)) return false;
    for (unsigned i = 0; i < count; ++i) {
        // The value is read even when the position is used instead, to keep the reader in step
        // with the 8-byte entries. Of two entries with the same value the later wins, and an index
        // past 255 is dropped.
        unsigned value = r.u16();
        unsigned red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
        unsigned index = device ? i : value;
        if (index < pal.size()) pal[index] = red << 16 | green << 8 | blue;
    }
    return r.ok();
}

Palette BitMapPalette() {
    Palette p{};
    p[0] = 0xFFFFFF;
    return p;
}

// Chooses the layout and the row length from the pixel size and packType. The early returns leave
// valid_ false and row_ empty, so valid() must be checked before any row is read. The reader and
// the palette are held by reference and must outlive this object.
PixelRows::PixelRows(ByteReader& r, const PixMapInfo& pm, bool packed, const Palette& pal)
    : r_(r), pm_(pm), pal_(pal) {
    const size_t w = size_t(width());
    const bool small = pm.rowBytes < 8;  // such rows are never packed
    rowLen_ = size_t(pm.rowBytes);
    switch (pm.pixelSize) {
    case 16:
        layout_ = Layout::Rgb555;
        if (small || pm.packType == 1) break;
        if (pm.packType != 0 && pm.packType != 3) return;
        packed_ = true;
        unit_ = 2;
        // A packed row unpacks to its pixels alone, without the padding rowBytes may include.
        rowLen_ = w * 2;
        break;
    case 32:
        layout_ = Layout::Xrgb;
        // Tested before packType 2 and 4, so a row of one pixel (4 bytes) is read as plain XRGB
        // whatever its packType, just as writeStrip stores it.
        if (small || pm.packType == 1) break;
        if (pm.packType == 2) {
            layout_ = Layout::Rgb24;
            rowLen_ = w * 3;
            break;
        }
        if (pm.packType != 0 && pm.packType != 4) return;
        if (pm.cmpCount != 3 && pm.cmpCount != 4) return;
        layout_ = Layout::Planar;
        packed_ = true;
        rowLen_ = w * size_t(pm.cmpCount);
        break;
    default:
        layout_ = Layout::Indexed;
        packed_ = packed && !small;
        break;
    }
    row_.assign(rowLen_ + kUnpackSlack, 0);
    valid_ = true;
}

bool PixelRows::next(bool unpack) {
    // The row unpacked ahead serves this call only. Were the flag left set when this row is
    // skipped, a later call would show the wrong row.
    const bool ahead = ahead_;
    ahead_ = false;
    if (!packed_) {
        std::string_view raw = r_.bytes(rowLen_);
        if (!r_.ok()) return false;
        if (unpack) std::copy(raw.begin(), raw.end(), row_.begin());
        return true;
    }
    // The same limit as in writeStrip: 62 direct pixels (248 row bytes) have a one-byte length, 63
    // (252) a two-byte one.
    const size_t lengthBytes = pm_.rowBytes > 250 ? 2 : 1;
    size_t count = lengthBytes == 2 ? r_.u16() : r_.u8();
    std::string_view data = r_.bytes(count);
    if (!r_.ok()) return false;
    // Skipped rows count too, since the count tells below whether another row follows in the data.
    ++rowsRead_;
    if (!unpack) return true;
    if (ahead) {
        keep(spareAhead_, gotAhead_);
        return true;
    }
    // Unpacked beside the last row: a damaged row keeps what it could
    // unpack, and the rest is left from before.
    if (spare_.size() != row_.size()) spare_.assign(row_.size(), 0);
    // The next row is only peeked at through this pointer. The reader stays in front of it, so the
    // following call still reads its length and bytes and skips just the unpacking.
    const size_t rest = r_.remaining();
    const auto* after = reinterpret_cast<const uint8_t*>(data.data() + data.size());
    if (unit_ == 1 && rowsRead_ < height() && rest >= lengthBytes) {
        // The next row too, when all its bytes are there: the two are
        // unpacked faster together than one after the other.
        const size_t nextCount = lengthBytes == 2 ? size_t(after[0]) << 8 | after[1] : after[0];
        // The subtraction cannot wrap, as rest >= lengthBytes was tested above. When the next row
        // is cut short, this one is unpacked alone and the following call reports the end of the
        // data.
        if (nextCount <= rest - lengthBytes) {
            if (spareAhead_.size() != row_.size()) spareAhead_.assign(row_.size(), 0);
            UnpackJob first{data, data.size() + rest, spare_.data(), rowLen_};
            UnpackJob second{std::string_view(reinterpret_cast<const char*>(after + lengthBytes), nextCount),
                             rest - lengthBytes, spareAhead_.data(), rowLen_};
            UnpackBitsFastPair(first, second);
            gotAhead_ = second.got;
            ahead_ = true;
            keep(spare_, first.got);
            return true;
        }
    }
    keep(spare_, UnpackBitsFast(data, data.size() + rest, spare_.data(), rowLen_, unit_));
    return true;
}

void PixelRows::keep(std::vector<uint8_t>& unpacked, size_t got) {
    // A full row is taken by swapping, without a copy, and the old buffer becomes room for a later
    // row; this needs all the buffers to have the same size. With 60 of 100 bytes unpacked, only
    // those 60 are copied and the other 40 stay from the row before.
    if (got == rowLen_) row_.swap(unpacked);
    else std::copy(unpacked.begin(), unpacked.begin() + std::ptrdiff_t(got), row_.begin());
}

uint32_t PixelRows::pixel(int col) const {
    const size_t c = size_t(col);
    switch (layout_) {
    case Layout::Indexed: {
        const unsigned ps = unsigned(pm_.pixelSize);
        const size_t bit = c * ps;
        // The leftmost pixel is in the highest bits. With 4 bits a pixel, column 3 starts at bit
        // 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
        const unsigned shift = 8 - ps - unsigned(bit & 7);
        return pal_[(row_[bit >> 3] >> shift) & ((1u << ps) - 1)];
    }
    case Layout::Rgb555: {
        unsigned v = unsigned(row_[2 * c]) << 8 | row_[2 * c + 1];
        // Repeating the top bits at the bottom spreads 0-31 over the full 0-255: 31 gives 248 | 7
        // = 255, 16 gives 128 | 4 = 132.
        auto five = [](unsigned x) { return (x << 3) | (x >> 2); };
        return five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
    }
    case Layout::Planar: {
        // With four components the first plane is passed over. For a width of 10, column 2 then
        // has its red at byte 12, green at 22 and blue at 32.
        const size_t w = size_t(width()), first = size_t(pm_.cmpCount - 3) * w;
        return uint32_t(row_[first + c]) << 16 | uint32_t(row_[first + w + c]) << 8 | row_[first + 2 * w + c];
    }
    case Layout::Rgb24:
        return uint32_t(row_[3 * c]) << 16 | uint32_t(row_[3 * c + 1]) << 8 | row_[3 * c + 2];
    case Layout::Xrgb:
        return uint32_t(row_[4 * c + 1]) << 16 | uint32_t(row_[4 * c + 2]) << 8 | row_[4 * c + 3];
    }
    return 0;
}

// Must give the same colours as pixel() for every layout, so a change to one belongs in both. The
// range is not checked here: first + n must not exceed width().
void PixelRows::pixels(int first, int n, uint32_t* out) const {
    const size_t c0 = size_t(first);
    switch (layout_) {
    case Layout::Planar: {
        const size_t w = size_t(width());
        const uint8_t* r = &row_[size_t(pm_.cmpCount - 3) * w + c0];
        const uint8_t* g = r + w;
        const uint8_t* b = g + w;
        int i = 0;
#if KL_HAVE_AVX2
        // Each stage goes on from the i the last one reached. Of 120 pixels this does 96, the
        // 16-wide loop 16 more and the plain loop the last 8; without either instruction set the
        // plain loop does them all.
        if (WideUnpacking()) i = PlanarToXrgbAvx2(r, g, b, n, out);
#endif
#if KL_HAVE_SSE2
        // 16 pixels at a time: blue and green interleaved into 16-bit lanes,
        // red beside a zero byte, then the two interleaved into 0x00RRGGBB.
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i rv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
            const __m128i gv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i));
            const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            const __m128i bgLo = _mm_unpacklo_epi8(bv, gv), bgHi = _mm_unpackhi_epi8(bv, gv);
            const __m128i r0Lo = _mm_unpacklo_epi8(rv, zero), r0Hi = _mm_unpackhi_epi8(rv, zero);
            auto* to = reinterpret_cast<__m128i*>(out + i);
            _mm_storeu_si128(to, _mm_unpacklo_epi16(bgLo, r0Lo));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bgLo, r0Lo));
            _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bgHi, r0Hi));
            _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bgHi, r0Hi));
        }
#endif
        for (; i < n; ++i) out[i] = uint32_t(r[i]) << 16 | uint32_t(g[i]) << 8 | b[i];
        return;
    }
    case Layout::Rgb24: {
        const uint8_t* p = &row_[3 * c0];
        for (int i = 0; i < n; ++i, p += 3) out[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        return;
    }
    case Layout::Xrgb: {
        const uint8_t* p = &row_[4 * c0];
        for (int i = 0; i < n; ++i, p += 4) out[i] = uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        return;
    }
    // Indexed and Rgb555 rows go through pixel() one column at a time.
    default:
        for (int i = 0; i < n; ++i) out[i] = pixel(first + i);
    }
}

}  // namespace kl::pict
