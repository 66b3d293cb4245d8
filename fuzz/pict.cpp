// A card's or a sprite's stored picture, through the decoder the card loader
// uses: PICT with its text (FreeType and fontconfig, as the player loads them)
// and its QuickTime images (opcode 0x8200: every codec of the image table).
// Drawing costs up to 64 units a frame pixel, so pictures whose frame is
// larger than 256 x 256 are left out to keep runs quick; the decoder's own
// bounds for larger frames are the same code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/datafile/Conversions.h"

namespace {
int Word(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 10) {
        const int64_t h = int64_t(Word(data + 6)) - Word(data + 2), w = int64_t(Word(data + 8)) - Word(data + 4);
        if (w * h > 256 * 256) return 0;
    }
    (void)kl::Conversions::StringToPicture(std::string_view(reinterpret_cast<const char*>(data), size), false);
    return 0;
}
