// The player's log of what the media libraries said (libavformat's and
// libavcodec's warnings about a damaged movie, say): kept quiet unless the
// player runs with --verbose, when each line goes to standard error.
#pragma once

#include <string_view>

namespace kl {

void SetMediaLogVerbose(bool on);
bool MediaLogVerbose();
// One line of the log ("kestrelite: media: " and the text).
void MediaLogLine(std::string_view text);

}  // namespace kl
