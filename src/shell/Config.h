// Settings of the player itself (not of a game).
#pragma once

#include <cstdint>

namespace kl::config {

// The detail text of the start-up alert when movies cannot be played: the
// address of the movie framework's download page.
inline constexpr const char* kMovieFrameworkAddress = "http://www.apple.com/quicktime/download/";

// The maker's web address, shown in the About box and opened by a click on it.
inline constexpr const char* kMakerWebAddress = "http://www.quorbix.com";

// A data file larger than this is not opened ("Can't open kestrelite.dat.").
inline constexpr uint64_t kMaxDataFileBytes = uint64_t(1) << 30;

}  // namespace kl::config
