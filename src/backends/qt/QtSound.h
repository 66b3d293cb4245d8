// Sounds on Qt Multimedia's audio sink: the samples the core decoded (sound
// resources, QuickTime sounds, movies' sound tracks). Without an audio
// device a sound simply does not play: it is never reported as playing.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kl {

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm);


}  // namespace kl
