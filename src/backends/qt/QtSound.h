// Sounds on Qt Multimedia's audio sink: the samples the core decoded (sound
// resources, QuickTime sounds, movies' sound tracks). Without an audio
// device a sound simply does not play: it is never reported as playing (and
// the first such sound says so once on standard error). Every sink plays at
// the player's volume (QtVolume.h, passed on as the module's gain). Part of
// the media module (modules/media): the player reaches it through QtModules.h.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kl {

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm);
// The volume of every sound from now on, those playing included: 0 to 1.
void SetQtSoundGain(float gain);
// How the sounds write their one note (the program's own WriteNote).
void SetQtSoundNote(void (*note)(const char* text));


}  // namespace kl
