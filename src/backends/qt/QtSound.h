// Sounds on Qt Multimedia's audio sink: the samples the core decoded (sound
// resources, QuickTime sounds, movies' sound tracks). Without an audio
// device a sound simply does not play: it is never reported as playing (and
// the first such sound says so once on standard error). Every sink plays at
// the player's volume (QtVolume.h).
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kl {

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm);


}  // namespace kl
