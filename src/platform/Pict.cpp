// PICT codec. (Being built.)
#include "platform/Pict.h"

namespace kl {

std::optional<Picture> DecodePict(std::string_view) { return std::nullopt; }
std::string EncodePict(const Picture&) { return {}; }

}  // namespace kl
