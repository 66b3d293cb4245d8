// RIFF WAVE files with 8-bit (unsigned) or 16-bit (signed, little-endian)
// PCM samples.
#pragma once

#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"
#include "base/PcmSound.h"

namespace kl {

// The samples of a PCM WAVE file, or why it is not one we read.
Decoded<PcmSound> DecodeWav(std::string_view data);
// Empty for a sound of other than 1 or 2 channels or without a sample rate.
std::string EncodeWav(const PcmSound& pcm);

}  // namespace kl
