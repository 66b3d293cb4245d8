// A card's or a sprite's stored picture, through the decoder the card loader
// uses: PICT with its QuickTime images (JPEG, PNG, TIFF inside opcode 0x8200).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/datafile/Conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kl::Conversions::StringToPicture(std::string_view(reinterpret_cast<const char*>(data), size), false);
    return 0;
}
