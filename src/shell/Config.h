// Settings of the player itself (not of a game).
#pragma once

#include <cstdint>

namespace kl::config {

// The detail text of the start-up alert when movies cannot be played: the
// address of the movie framework's download page.
inline constexpr const char* kMovieFrameworkAddress = "http://www.apple.com/quicktime/download/";

// The maker's address, shown in the About box and opened by a click on it:
// the player's own manual page, installed with it (the desktop's help viewer
// opens man: addresses). The project owns no web domain, and a made-up one
// could be somebody else's.
inline constexpr const char* kMakerWebAddress = "man:kestrelite(1)";

// A data file larger than this is not opened ("Can't open kestrelite.dat.").
inline constexpr uint64_t kMaxDataFileBytes = uint64_t(1) << 30;

}  // namespace kl::config
