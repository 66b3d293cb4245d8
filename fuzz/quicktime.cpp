// SoundFileDuration on any bytes: a value or a DecodeError, never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/quicktime/MovieDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kl::SoundFileDuration(bytes);
    (void)kl::MovieTrackDuration(bytes);
    return 0;
}
