// The events file: events or a line named in the error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/EventScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)kl::ParseEventScript(std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
