// Classic Mac OS sound resources ('snd ', format 1 or 2, with a standard
// 8-bit or an extended 16-bit sound header).
#pragma once

#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"
#include "base/PcmSound.h"

namespace kl {

// The sampled sound of a resource, or why it holds none we can play.
Decoded<PcmSound> DecodeSndResource(std::string_view data);
// A format 1 resource with one bufferCmd: a standard header for 8-bit mono,
// an extended header otherwise. Empty for a sound of other than 1 or 2 channels.
std::string EncodeSndResource(const PcmSound& pcm);

}  // namespace kl
