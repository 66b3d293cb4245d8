// The small decoders every record reader shares: big-endian numbers, colours,
// flag bytes and pictures, as the data file stores them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/Picture.h"
#include "base/Types.h"

namespace kl {

namespace Conversions {

// Asc(Left(s, 1)) * 256 + Asc(Right(s, 1)): two bytes big-endian, never
// negative. One byte b gives b * 257, the empty string 0.
int StringToShort(std::string_view s);
// Asc(Left(s, 1)) * 65536 + Asc(Mid(s, 2, 1)) * 256 + Asc(Right(s, 1)).
int StringToMedium(std::string_view s);
// Red, green and blue from the first three bytes (a missing byte is 0).
Color StringToColor(std::string_view s);
// True when flag n (1 = 0x80 ... 8 = 0x01) of value is set.
bool NthBit(int value, int n);
// The picture of PICT picture data; none when the data holds no decodable
// picture. With flag true the bytes are an image file instead: PNG, the image
// file format the player reads (no caller of the player passes true).
PicturePtr StringToPicture(std::string_view data, bool flag);
// The bytes that StringToPicture(data, flag) will allocate for its picture
// (colours and mask), from the data's declared frame before any decoding.
size_t DecodedPictureBytes(std::string_view data, bool flag);
// pic as PICT picture data; the empty string when pic is none.
std::string PictureToString(const PicturePtr& pic);

}  // namespace Conversions

namespace UniqueMethods {
// "1" for true, "0" for false.
inline std::string BooleanTo1(bool b) { return b ? "1" : "0"; }
}  // namespace UniqueMethods

}  // namespace kl
