// The length of a sound kept as a file: a QuickTime movie (the duration of
// its first track, from the movie's header atoms) or a WAVE file.
#pragma once

#include <optional>
#include <string_view>

#include "formats/io/DecodeError.h"

namespace kl {

// Seconds, or why the bytes hold no movie header (or no WAVE file either).
Decoded<double> MovieTrackDuration(std::string_view movie);
Decoded<double> SoundFileDuration(std::string_view file);

// The picture size of a movie: the width and height of the first track
// header that gives one (a video track); nothing when no track has a size.
struct MovieSize {
    int width = 0, height = 0;
};
std::optional<MovieSize> MovieFrameSize(std::string_view movie);

}  // namespace kl
