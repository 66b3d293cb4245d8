// TIFF images to pictures, through libtiff reading from memory. Alpha
// becomes the mask (255 - alpha).
#pragma once

#include <string_view>

#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl {

Decoded<Picture> DecodeTiff(std::string_view bytes);

}  // namespace kl
