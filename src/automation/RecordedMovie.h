// A movie control that notes in the transcript what a viewer would notice:
// a movie put on the card, started, stopped, set looping or taken away.
// Both platforms wrap their movie control in it, so that their records
// agree.
#pragma once

#include <functional>
#include <memory>

#include "automation/Transcript.h"
#include "platform/MoviePlayer.h"

namespace kl {

// record receives each "movie" record's fields.
std::unique_ptr<MoviePlayer> RecordedMovie(std::unique_ptr<MoviePlayer> inner, std::function<void(const Json&)> record);

}  // namespace kl
