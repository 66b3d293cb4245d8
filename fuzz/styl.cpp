// TextEdit style runs as a game stores them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/styl/Styl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kl::ParseStyl(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
