// Movies as the player opens them, and the sound of a game sound as PCM:
// what KLSound::Prepare plays, the movie control hears and kestrelite-tool
// sound writes.
#pragma once

#include <memory>
#include <string>

#include "base/PcmSound.h"
#include "formats/io/DecodeError.h"
#include "formats/movie/MovieFile.h"

namespace kl {

class FileSystem;
struct KLSound;

struct OpenedMovie {
    std::unique_ptr<MovieFile> file;
    double firstTrackSeconds = 0;  // the length of the movie's track 1
};

// The movie file at path (with its resource fork's movie beside it, if it
// needs one), or the bytes of a movie stored in the data file.
Decoded<OpenedMovie> OpenMovie(FileSystem& files, const std::string& path);
Decoded<OpenedMovie> OpenStoredMovie(const std::string& bytes);

// The movie's first sound track, as long as the movie: silence after its
// end when another track is longer.
Decoded<PcmSound> MovieSoundTrack(MovieFile& movie);

// The samples of a game sound: its sound resource decoded, or its movie's
// sound track (the separate file found as the player finds it). For a
// QuickTime sound, firstTrackSeconds gets the length of its track 1.
Decoded<PcmSound> SoundSamples(const KLSound& s, FileSystem& files, double* firstTrackSeconds = nullptr);

}  // namespace kl
