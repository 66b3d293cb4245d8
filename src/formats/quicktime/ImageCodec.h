// QuickTime-compressed still images (an image description and its data, as
// pictures and movies hold them), decoded as QuickTime's decompressors drew
// them: JPEG through libjpeg, PNG through libpng, TIFF through libtiff, and
// every other codec FFmpeg's libavcodec decodes ('raw ', 'rle ', 'rpza',
// 'smc ', 'cvid', 'WRLE', '8BPS', 'SVQ1', 'avc1' ...) through that library,
// loaded on first use. Palette codecs take the colour table of the
// description, or the Mac OS standard table of their depth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl {

// `description` is the whole image description (its size word first);
// images of more than maxPixels pixels are refused before they are made.
Decoded<Picture> DecodeQuickTimeImage(std::string_view description, std::string_view data, int64_t maxPixels);

// The codec of a description as text: "rpza", "smc ".
std::string CodecName(uint32_t fourcc);

}  // namespace kl
