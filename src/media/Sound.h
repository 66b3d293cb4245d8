// A game sound: a classic sound resource stored in the data file, or a
// QuickTime movie file (stored, or a separate file beside the data file).
// A sound is prepared on its first play and keeps its player for the run.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kl {

struct KLSound {
    std::string data;
    std::string name;
    bool isQuickTimeSound = false;
    bool prepared = false;
    double movieDuration = 0;
    std::string soundFolderItem;  // path of the separate file, or empty
    std::string fileName;         // the separate file's name as the game gives it
    bool missingNoted = false;    // its absence has been told once
    bool looping = false;         // last started looping (for save states)
    // The system's player: of the decoded sound resource (InternalSound) or
    // of the movie (player).
    std::unique_ptr<SoundPlayer> player;

    // Makes the sound playable. A resource that holds no sound we can play
    // is an UnsupportedFormatError; a movie that cannot be opened (a missing
    // separate file) a NilObjectError. The resource is decoded directly, with
    // no resource fork and no temporary file.
    void Prepare(Platform& p);
    void Play(Platform& p);
    void PlayLooping(Platform& p);
    void Stop();  // nothing for a sound never played
    bool IsPlaying() const;
    // True for a QuickTime sound within 0.1 seconds of its first track's end.
    bool IsAtEnd() const;
};

struct Game;
namespace GameMethods {
// Services all playing movies once.
void MoviesTask(Game& game);
}  // namespace GameMethods

}  // namespace kl
