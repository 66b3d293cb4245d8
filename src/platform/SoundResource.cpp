// Sound resources and WAV files. (Being built.)
#include "platform/SoundResource.h"

namespace kl {

std::optional<PcmSound> DecodeSndResource(std::string_view) { return std::nullopt; }
std::string EncodeSndResource(const PcmSound&) { return {}; }
std::optional<PcmSound> DecodeWav(std::string_view) { return std::nullopt; }
std::string EncodeWav(const PcmSound&) { return {}; }

}  // namespace kl
