// PNG files to and from pictures, through libpng. Alpha becomes the mask:
// mask = 255 - alpha (a PNG without alpha or transparency gives no mask).
#pragma once

#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl::png {
// The largest side read or written, and the most pixels read (the largest
// picture the player makes).
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = Picture::kMaxPixels;
}  // namespace kl::png

namespace kl {

// The picture of PNG bytes, or why there is none (not a PNG, damaged, too
// large). The stored values are kept: no gamma or colour-space conversion.
Decoded<Picture> DecodePng(std::string_view bytes);
// The pixels DecodePng would make of the bytes, from their header alone (0
// when it would refuse them).
int64_t PngPixels(std::string_view bytes);
// PNG bytes (8-bit RGB, or RGBA when the picture has a mask). Empty for an
// empty picture or one larger than png::kMaxSide a side.
std::string EncodePng(const Picture& p);

}  // namespace kl
