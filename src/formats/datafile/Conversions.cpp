#include "formats/datafile/Conversions.h"

#include "formats/pict/Pict.h"
#include "formats/png/Png.h"

namespace kl::Conversions {

namespace {
// Asc of a byte string: the value of its first byte, 0 when empty.
int Asc(std::string_view s) { return s.empty() ? 0 : int(static_cast<unsigned char>(s[0])); }
std::string_view Mid(std::string_view s, size_t start1, size_t len) {
    return start1 - 1 < s.size() ? s.substr(start1 - 1, len) : std::string_view();
}
std::string_view Right(std::string_view s) { return s.empty() ? s : s.substr(s.size() - 1); }
}  // namespace

int StringToShort(std::string_view s) { return Asc(s) * 256 + Asc(Right(s)); }

int StringToMedium(std::string_view s) { return Asc(s) * 65536 + Asc(Mid(s, 2, 1)) * 256 + Asc(Right(s)); }

Color StringToColor(std::string_view s) {
    return {uint8_t(Asc(Mid(s, 1, 1))), uint8_t(Asc(Mid(s, 2, 1))), uint8_t(Asc(Mid(s, 3, 1)))};
}

bool NthBit(int value, int n) {
    if (n < 1 || n > 8) return false;
    int mask = 1 << (8 - n);
    return (value & mask) == mask;
}

PicturePtr StringToPicture(std::string_view data, bool flag) {
    if (data.empty()) return nullptr;
    auto pic = flag ? DecodePng(data) : DecodePict(data);
    return pic ? std::make_shared<Picture>(std::move(*pic)) : nullptr;
}

std::string PictureToString(const PicturePtr& pic) { return pic ? EncodePict(*pic) : std::string(); }

uint64_t PictureStamp(const Picture& pic) {
    // Four independent lanes of (h ^ v) * K, two pixels a step: each step is
    // a bijection of the lane's state, so a change of any one pixel always
    // changes the stamp, and a card picture takes some microseconds.
    constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
    uint64_t a = uint64_t(uint32_t(pic.width())) << 32 | uint32_t(pic.height()), b = 1, c = 2, d = pic.hasMask() ? 4 : 3;
    const uint32_t* px = pic.pixels().data();
    const size_t n = pic.pixels().size();
    auto word = [px](size_t i) { return uint64_t(px[i]) << 32 | px[i + 1]; };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        a = (a ^ word(i)) * K;
        b = (b ^ word(i + 2)) * K;
        c = (c ^ word(i + 4)) * K;
        d = (d ^ word(i + 6)) * K;
    }
    for (; i < n; ++i) a = (a ^ px[i]) * K;
    for (uint8_t m : pic.maskData()) b = (b ^ m) * K;
    const uint64_t h[4] = {a, b, c, d};
    uint64_t out = 0;
    for (uint64_t v : h) out = (out ^ v ^ (v >> 29)) * 0xBF58476D1CE4E5B9ull;
    return out;
}


}  // namespace kl::Conversions
