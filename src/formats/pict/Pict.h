// QuickDraw PICT picture data, as the clipboard holds it under "PICT": the
// size word, the frame rectangle and the opcodes, without the 512-byte file
// header. Bounds-checked: damaged data gives a reason, never a crash.
#pragma once

#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl {

// The picture drawn by the data, or why it holds no decodable picture.
Decoded<Picture> DecodePict(std::string_view data);
// The pixels DecodePict would make for the data, read from its frame alone
// (0 when it would refuse the frame): what decoding will allocate, known
// before anything is.
int64_t PictFramePixels(std::string_view data);
// Version 2 picture data with one 32-bit DirectBitsRect; a mask travels as
// nothing (PICT pictures have none). DecodePict(EncodePict(p)) gives p's pixels.
std::string EncodePict(const Picture& p);

}  // namespace kl
