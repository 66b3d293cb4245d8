// QuickDraw PICT picture data, as the clipboard holds it under "PICT": the
// size word, the frame rectangle and the opcodes, without the 512-byte file
// header. Bounds-checked: damaged data gives no picture, never a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace kl {

// The picture drawn by the data, or nothing when it holds no decodable picture.
std::optional<Picture> DecodePict(std::string_view data);
// Version 2 picture data with one 32-bit DirectBitsRect; a mask travels as
// nothing (PICT pictures have none). DecodePict(EncodePict(p)) gives p's pixels.
std::string EncodePict(const Picture& p);

}  // namespace kl
