/*
 * Reads numbers, colours, flags and pictures out of byte strings by position, taking absent bytes
 * as 0; the picture work is handed to the PICT and PNG codecs.
 */
#include "formats/datafile/Conversions.h"

#include "formats/pict/Pict.h"
#include "formats/png/Png.h"

namespace kl::Conversions {

namespace {
// Asc of a byte string: the value of its first byte, 0 when empty.
int Asc(std::string_view s) { return s.empty() ? 0 : int(static_cast<unsigned char>(s[0])); }
// start1 counts from 1. The test keeps substr from throwing when the start lies past the end; a
// start of 0 wraps round and gives an empty view too.
std::string_view Mid(std::string_view s, size_t start1, size_t len) {
    return start1 - 1 < s.size() ? s.substr(start1 - 1, len) : std::string_view();
}
std::string_view Right(std::string_view s) { return s.empty() ? s : s.substr(s.size() - 1); }
}  // namespace

// The bytes 01 2C give 1 * 256 + 44 = 300; bytes between the first and the last are ignored.
int StringToShort(std::string_view s) { return Asc(s) * 256 + Asc(Right(s)); }

int StringToMedium(std::string_view s) { return Asc(s) * 65536 + Asc(Mid(s, 2, 1)) * 256 + Asc(Right(s)); }

Color StringToColor(std::string_view s) {
    return {uint8_t(Asc(Mid(s, 1, 1))), uint8_t(Asc(Mid(s, 2, 1))), uint8_t(Asc(Mid(s, 3, 1)))};
}

bool NthBit(int value, int n) {
    if (n < 1 || n > 8) return false;
    // Flag 3 gives 1 << 5, the mask 0x20.
    int mask = 1 << (8 - n);
    return (value & mask) == mask;
}

PicturePtr StringToPicture(std::string_view data, bool flag) {
    if (data.empty()) return nullptr;
    auto pic = flag ? DecodePng(data) : DecodePict(data);
    return pic ? std::make_shared<Picture>(std::move(*pic)) : nullptr;
}

size_t DecodedPictureBytes(std::string_view data, bool flag) {
    if (data.empty()) return 0;
    return size_t(flag ? PngPixels(data) : PictFramePixels(data)) * Picture::kBytesPerPixel;
}

std::string PictureToString(const PicturePtr& pic) { return pic ? EncodePict(*pic) : std::string(); }

}  // namespace kl::Conversions
