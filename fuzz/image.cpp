// The image decoders behind a card's PNG picture and a PICT's QuickTime
// images; the first byte picks PNG, JPEG or TIFF.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/jpeg/Jpeg.h"
#include "formats/png/Png.h"
#include "formats/tiff/Tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: (void)kl::DecodePng(bytes); break;
    case 1: (void)kl::DecodeJpeg(bytes); break;
    default: (void)kl::DecodeTiff(bytes); break;
    }
    return 0;
}
