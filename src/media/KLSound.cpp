// The sound object: lazy preparation, play, loop, stop and the state queries.
#include "media/Sound.h"


#include "formats/snd/SoundResource.h"
#include "script/Faults.h"
#include "formats/text/Visible.h"

namespace kl {

void KLSound::Prepare(Platform& p) {
    if (prepared) return;
    BusyCursorOff busy(p);
    if (!isQuickTimeSound) {
        auto pcm = DecodeSndResource(data);
        if (!pcm) {
            WriteNote("sound \"" + name + "\" cannot be decoded: " + pcm.error().text);
            throw UnsupportedFormatError("the sound resource of \"" + name + "\" holds no playable sound (" +
                                         pcm.error().text + ")");
        }
        player = p.createSound(name, *pcm);
    } else {
        // A stored movie is handed over as its bytes; the platform keeps any
        // file it needs for as long as the player lives.
        player = p.createMovieSound(name, soundFolderItem, data);
        if (!player) throw NilObjectError("the movie of sound \"" + name + "\" cannot be opened");
        movieDuration = player->duration();
    }
    if (!player) throw NilObjectError("no player for sound \"" + name + "\"");
    prepared = true;
}

void KLSound::Play(Platform& p) {
    Prepare(p);
    player->play(false);
}

void KLSound::PlayLooping(Platform& p) {
    Prepare(p);
    player->play(true);
}

void KLSound::Stop() {
    if (prepared) player->stop();
}

bool KLSound::IsPlaying() const { return prepared && player->isPlaying(); }

bool KLSound::IsAtEnd() const {
    if (!prepared || !isQuickTimeSound) return false;
    return player->position() >= movieDuration - 0.1;
}

}  // namespace kl
