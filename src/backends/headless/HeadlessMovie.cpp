// The movie player control in virtual time: the core's decoded movie, whose
// clock is the platform's, noted in the transcript by RecordedMovie.
#include "automation/RecordedMovie.h"
#include "backends/headless/HeadlessPlatform.h"
#include "media/DecodedMovie.h"

namespace kl {

std::unique_ptr<MoviePlayer> HeadlessPlatform::createMoviePlayer() {
    return RecordedMovie(MakeDecodedMovie(*this), [this](const Json& r) { record("movie", r); });
}

}  // namespace kl
