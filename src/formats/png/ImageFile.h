// Image files (PNG and the formats the toolkit reads) to and from pictures.
// Alpha becomes the mask: mask = 255 - alpha. Implemented by the Qt platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace kl {

std::optional<Picture> DecodeImageFile(std::string_view bytes);
// PNG bytes; a picture with a mask gets alpha.
std::string EncodePng(const Picture& p);

}  // namespace kl
