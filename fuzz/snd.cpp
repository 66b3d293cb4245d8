// DecodeSndResource on any bytes: a value or a DecodeError, never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/snd/SoundResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kl::DecodeSndResource(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
