// The QuickTime header readers on any bytes: SoundFileDuration and
// MovieTrackDuration, and the resource-fork movie's AppleDouble file, its
// resource fork and its movie atom: a value or a DecodeError, never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/movie/AppleDouble.h"
#include "formats/quicktime/MovieDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kl::SoundFileDuration(bytes);
    (void)kl::MovieTrackDuration(bytes);
    (void)kl::HasMovieAtom(bytes);
    (void)kl::MovieAtomBeforeData(bytes);
    (void)kl::ForkResource(bytes, "moov");
    if (auto fork = kl::AppleDoubleResourceFork(bytes))
        if (auto moov = kl::ForkResource(*fork, "moov")) (void)kl::MovieAtomBeforeData(*moov);
    return 0;
}
