#include "media/MovieSound.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/quicktime/MovieDuration.h"
#include "formats/snd/SoundResource.h"
#include "formats/wav/WavFile.h"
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

// The program's own copy of a file (at most 1 GiB): another program
// shortening the file cannot fault the player. Null when it cannot be read.
std::shared_ptr<const std::string_view> HeldFile(FileSystem& files, const std::string& path) {
    if (!files.isRegularFile(path)) return nullptr;
    return files.holdFile(path, uint64_t(1) << 30);
}

}  // namespace

Decoded<OpenedMovie> OpenMovie(FileSystem& files, const std::string& path) {
    return Opened(MovieBytesOf(path, [&files](const std::string& p) { return HeldFile(files, p); }));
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

namespace {

// A PCM WAVE file, read without FFmpeg (a game's chime would otherwise load
// its eighty libraries): the samples FFmpeg gives, at most the first
// kMaxSoundTrackSeconds. Nothing for any other file.
std::optional<PcmSound> PlainWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
    auto wav = DecodeWav(bytes);
    if (!wav) return std::nullopt;
    wav->bitsPerSample = 16;  // 8-bit samples are held as 16-bit ones, as FFmpeg converts them
    const size_t channels = size_t(wav->channels);
    const size_t most = std::min(size_t(kMaxSoundTrackSeconds * wav->sampleRate), kMaxSoundFrames) * channels;
    if (wav->samples.size() > most) wav->samples.resize(most);
    return std::move(*wav);
}

Decoded<PcmSound> WaveSamples(PcmSound pcm, double* firstTrackSeconds) {
    if (firstTrackSeconds)
        *firstTrackSeconds = double(pcm.samples.size() / size_t(pcm.channels)) / double(pcm.sampleRate);
    return pcm;
}

}  // namespace

Decoded<PcmSound> SoundSamples(const KLSound& s, FileSystem& files, double* firstTrackSeconds) {
    if (!s.isQuickTimeSound) return DecodeSndResource(s.data);
    std::shared_ptr<const std::string_view> held;  // the file beside the game, read once
    if (s.data.empty()) held = HeldFile(files, s.soundFolderItem);
    if (auto wav = PlainWave(held ? *held : std::string_view(s.data))) return WaveSamples(std::move(*wav), firstTrackSeconds);
    Decoded<OpenedMovie> m =
        !s.data.empty() ? OpenStoredMovie(s.data)
                        : Opened(MovieBytesOf(s.soundFolderItem, [&](const std::string& p) {
                              return p == s.soundFolderItem ? held : HeldFile(files, p);
                          }));
    if (!m) return std::unexpected(m.error());
    if (firstTrackSeconds) *firstTrackSeconds = m->firstTrackSeconds;
    return MovieSoundTrack(*m->file);
}

}  // namespace kl
