// The framed protocol's receiver, fed in two arrivals split at the first byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = std::min<size_t>(data[0], bytes.size());
    kl::FrameReceiver r;
    for (std::string_view part : {bytes.substr(0, cut), bytes.substr(cut)}) {
        r.feed(part);
        while (r.next()) {
        }
    }
    return 0;
}
