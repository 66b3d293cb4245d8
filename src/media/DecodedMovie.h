// The movie player control as the core plays it on every platform: the file
// demuxed and decoded by formats/movie/MovieFile, its clock the platform's
// (virtual time when headless), its sound track handed to the platform's
// sound output, its pictures drawn by the window into its surface
// (GameWindow::DrawMovie). So the headless screenshot and the window show
// the same frame at the same moment.
#pragma once

#include <memory>
#include <string>

#include "platform/MoviePlayer.h"

namespace kl {

class Platform;

// The longest sound track decoded for a movie or a QuickTime sound, in
// seconds (a longer one plays its first quarter of an hour): the samples are
// held in memory (at most kMaxSoundFrames of them, formats/movie/MovieFile.h).
inline constexpr double kMaxSoundTrackSeconds = 900;

// How the pictures are decoded: when asked for (the headless player, in
// virtual time: the same frames at the same moments on every run), or ahead
// on a thread of their own (the window player: media/FramesAhead.h), the
// sound track there too.
enum class MovieDecoding { OnDemand, Ahead };

std::unique_ptr<MoviePlayer> MakeDecodedMovie(Platform& platform, MovieDecoding how = MovieDecoding::OnDemand);

}  // namespace kl
