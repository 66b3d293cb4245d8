// JPEG images to pictures, through libjpeg (libjpeg-turbo). Errors come back
// as a reason, never a jump out of our code or a crash.
#pragma once

#include <string_view>

#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl {

Decoded<Picture> DecodeJpeg(std::string_view bytes);

}  // namespace kl
