#include "media/MovieSound.h"

#include <algorithm>
#include <cmath>

#include "formats/quicktime/MovieDuration.h"
#include "formats/snd/SoundResource.h"
#include "media/DecodedMovie.h"
#include "media/Sound.h"
#include "platform/FileSystem.h"

namespace kl {

namespace {

Decoded<OpenedMovie> Opened(Decoded<MovieBytes> bytes) {
    if (!bytes) return std::unexpected(bytes.error());
    OpenedMovie o;
    // Track 1's length, from the movie atom (the resource fork's, when the
    // data fork has none).
    const std::string_view header = !bytes->head.empty() ? std::string_view(bytes->head) : *bytes->data;
    if (auto d = MovieTrackDuration(header)) o.firstTrackSeconds = *d;
    auto file = MovieFile::Open(std::move(*bytes));
    if (!file) return std::unexpected(file.error());
    o.file = std::move(*file);
    if (o.firstTrackSeconds <= 0) o.firstTrackSeconds = o.file->duration();
    return o;
}

}  // namespace

Decoded<OpenedMovie> OpenMovie(FileSystem& files, const std::string& path) {
    return Opened(MovieBytesOf(path, [&files](const std::string& p) -> std::shared_ptr<const std::string_view> {
        if (!files.isRegularFile(p)) return nullptr;
        // The program's own copy (at most 1 GiB): another program shortening the file cannot fault the player.
        return files.holdFile(p, uint64_t(1) << 30);
    }));
}

Decoded<OpenedMovie> OpenStoredMovie(const std::string& bytes) {
    MovieBytes m;
    m.data = std::make_shared<const std::string_view>(bytes);
    return Opened(std::move(m));
}

Decoded<PcmSound> MovieSoundTrack(MovieFile& movie) {
    auto pcm = movie.soundTrack(kMaxSoundTrackSeconds);
    if (!pcm) return pcm;
    const size_t channels = size_t(std::max(pcm->channels, 1));
    const double seconds = std::min(movie.duration(), kMaxSoundTrackSeconds);
    const size_t frames = std::min(size_t(std::llround(seconds * pcm->sampleRate)), kMaxSoundFrames);
    if (pcm->samples.size() / channels < frames) pcm->samples.resize(frames * channels, 0);
    return pcm;
}

Decoded<PcmSound> SoundSamples(const KLSound& s, FileSystem& files, double* firstTrackSeconds) {
    if (!s.isQuickTimeSound) return DecodeSndResource(s.data);
    Decoded<OpenedMovie> m = s.data.empty() ? OpenMovie(files, s.soundFolderItem) : OpenStoredMovie(s.data);
    if (!m) return std::unexpected(m.error());
    if (firstTrackSeconds) *firstTrackSeconds = m->firstTrackSeconds;
    return MovieSoundTrack(*m->file);
}

}  // namespace kl
