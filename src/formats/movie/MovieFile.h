// A movie file decoded by FFmpeg's libraries: its size, its length, the
// picture it shows at a moment (as the card's 0x00RRGGBB pixels) and its
// sound track as PCM. Both platforms show exactly these pixels and play
// exactly these samples; kestrelite-tool sound writes the same samples.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/PcmSound.h"
#include "formats/io/DecodeError.h"
#include "graphics/Picture.h"

namespace kl {

// The bytes of a movie: `head` (a movie atom taken from the resource fork,
// or nothing) followed by the file's own bytes.
struct MovieBytes {
    std::string head;
    std::shared_ptr<const std::string_view> data;
    size_t size() const { return head.size() + (data ? data->size() : 0); }
};

// A file's bytes held in memory (FileSystem::holdFile); nullptr when the
// file cannot be read.
using MapMovieFile = std::function<std::shared_ptr<const std::string_view>(const std::string& path)>;

// The file at path as a movie: the file itself when it holds a movie atom,
// otherwise its data fork joined with the 'moov' resource of the AppleDouble
// file beside it ("._NAME", or "__MACOSX/._NAME"). Nothing, with the reason,
// when the file cannot be read.
Decoded<MovieBytes> MovieBytesOf(const std::string& path, const MapMovieFile& map);

// The most sample frames a sound track gives: a quarter of an hour at 48 kHz
// (some 170 MB in stereo), whatever rate a damaged header claims.
inline constexpr size_t kMaxSoundFrames = size_t(900) * 48000;

class MovieFile {
public:
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Opens the movie; the reason when FFmpeg cannot (not a movie, no track
    // it can decode, the libraries are not installed).
    static Decoded<std::unique_ptr<MovieFile>> Open(MovieBytes bytes);
    // The same movie opened again, at its start (its bytes shared).
    Decoded<std::unique_ptr<MovieFile>> Reopen() const;

    bool hasVideo() const { return video_ >= 0; }
    bool hasAudio() const { return audio_ >= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds: the whole movie (its longest track).
    double duration() const { return duration_; }
    // "qtrle", "adpcm_ima_qt": the codecs, or empty.
    const std::string& videoCodec() const { return videoCodec_; }
    const std::string& audioCodec() const { return audioCodec_; }

    // The picture shown at `seconds` from the start: the last frame that
    // starts at or before it (the first frame before that). Null when the
    // movie has no picture or none of it can be decoded.
    const Picture* frameAt(double seconds);
    // The start of the frame frameAt gave last, in seconds.
    double frameTime() const { return framePts_; }
    // The start of the frame that follows it (decoded already, so that
    // frameAt of that moment gives it at once); nothing at the track's end.
    std::optional<double> nextFrameTime();

    // While *flag is set, decoding stops at the next packet (frameAt gives
    // what it has, nextFrameTime nothing, soundTrack a refusal), so that
    // another thread can end a long decode promptly. The flag outlives the
    // movie or is set back to null.
    void setInterrupt(const std::atomic<bool>* flag) { interrupt_ = flag; }

    // The first sound track from its beginning, as 16-bit samples at its own
    // rate, mono or stereo (more channels are mixed down to two); at most
    // its first maxSeconds. Nothing when the movie has no sound track or it
    // cannot be decoded.
    Decoded<PcmSound> soundTrack(double maxSeconds);

    struct Impl;

private:
    MovieFile() = default;
    bool decodeNextVideoFrame();  // into pending; false at the end
    bool rewindVideo(double seconds);

    std::unique_ptr<Impl> impl_;
    int video_ = -1, audio_ = -1;
    int width_ = 0, height_ = 0;
    double duration_ = 0;
    std::string videoCodec_, audioCodec_;
    Picture frame_;
    bool haveFrame_ = false;
    double framePts_ = 0;  // seconds of the frame in frame_ (or of the candidate)
    const std::atomic<bool>* interrupt_ = nullptr;
    bool interrupted() const { return interrupt_ && interrupt_->load(std::memory_order_relaxed); }
};

}  // namespace kl
