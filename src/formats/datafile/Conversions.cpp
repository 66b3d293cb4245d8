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
    // Two pixels a step through a multiply-and-rotate mix: a few microseconds
    // for a card picture.
    auto mix = [](uint64_t h, uint64_t v) {
        h ^= v * 0x9E3779B97F4A7C15ull;
        return ((h << 29) | (h >> 35)) * 0xBF58476D1CE4E5B9ull;
    };
    uint64_t h = mix(uint64_t(uint32_t(pic.width())) << 32 | uint32_t(pic.height()), pic.hasMask() ? 1 : 0);
    const std::vector<uint32_t>& px = pic.pixels();
    size_t i = 0;
    for (; i + 1 < px.size(); i += 2) h = mix(h, uint64_t(px[i]) << 32 | px[i + 1]);
    if (i < px.size()) h = mix(h, px[i]);
    const std::vector<uint8_t>& m = pic.maskData();
    for (size_t k = 0; k < m.size(); ++k) h = mix(h, m[k]);
    return h;
}

}  // namespace kl::Conversions
