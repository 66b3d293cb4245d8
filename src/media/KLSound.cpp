// The sound object: lazy preparation, play, loop, stop and the state queries.
#include "media/Sound.h"


#include "media/MovieSound.h"
#include "platform/FileSystem.h"
#include "script/Faults.h"
#include "formats/text/Visible.h"

namespace kl {

// Decodes once, on first play. Each failure throws before the flag is set, so a later play tries
// again.
void KLSound::Prepare(Platform& p) {
    if (prepared) return;
    BusyCursorOff busy(p);
    // Both kinds are decoded here, to the samples the platform plays: a
    // sound resource directly, a QuickTime sound's movie by FFmpeg.
    if (isQuickTimeSound && data.empty() && (soundFolderItem.empty() || !p.files().isRegularFile(soundFolderItem)))
        throw NilObjectError("the movie of sound \"" + name + "\" cannot be opened");
    // Stays 0 for a sound resource, since SoundSamples returns before writing it.
    double firstTrack = 0;
    auto pcm = SoundSamples(*this, p.files(), &firstTrack);
    if (!pcm) {
        // Stored bytes take precedence over the file here, the same order in which SoundSamples
        // reads them.
        const std::string what = !isQuickTimeSound ? "the sound resource" : data.empty() ? soundFolderItem : "the stored movie";
        WriteNote("sound \"" + name + "\" (" + what + ") cannot be decoded: " + pcm.error().text);
        if (!isQuickTimeSound)
            throw UnsupportedFormatError("the sound resource of \"" + name + "\" holds no playable sound (" +
                                         pcm.error().text + ")");
        throw UnsupportedFormatError("the movie of sound \"" + name + "\" cannot be played (" + pcm.error().text + ")");
    }
    if (isQuickTimeSound) movieDuration = firstTrack;
    player = p.createSound(name, *pcm);
    if (!player) throw NilObjectError("no player for sound \"" + name + "\"");
    // Set last, because the methods below take it as proof that player is not null.
    prepared = true;
}

void KLSound::Play(Platform& p) {
    Prepare(p);
    looping = false;
    player->play(false);
}

// Looping changes only after Prepare succeeds; a throw leaves it as it was.
void KLSound::PlayLooping(Platform& p) {
    Prepare(p);
    looping = true;
    player->play(true);
}

// A sound never prepared has no player, so there is nothing to stop.
void KLSound::Stop() {
    if (prepared) player->stop();
}

bool KLSound::IsPlaying() const { return prepared && player->isPlaying(); }

bool KLSound::IsAtEnd() const {
    if (!prepared || !isQuickTimeSound) return false;
    // The last tenth of a second counts as the end: with a movieDuration of 2.5, from position
    // 2.4.
    return player->position() >= movieDuration - 0.1;
}

}  // namespace kl
