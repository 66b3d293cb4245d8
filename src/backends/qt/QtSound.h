// Sounds on Qt Multimedia: sampled sound through an audio sink, movie
// sounds through a media player (GStreamer). Without an audio device a
// sound simply does not play: it is never reported as playing.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kl {

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm);
// data not empty: the bytes of a movie file, kept in a temporary file that
// is deleted with the player; otherwise the file at path. Null when the
// file is missing or the temporary file cannot be written.
std::unique_ptr<SoundPlayer> MakeQtMovieSound(const std::string& path, const std::string& data);

}  // namespace kl
