/*
 * Plays a movie against the platform's microsecond clock, taking pictures either from a decoding
 * thread or straight from the file on request. Position is not advanced by a timer: it is worked
 * out from a base position and the clock reading taken with it, so each change of state first
 * folds the elapsed time into that base. Sound runs beside this in its own player and is restarted
 * from the computed position when playback starts, jumps or changes looping. With the thread, the
 * sound track is picked up later, during play or a frame request.
 */
#include "media/DecodedMovie.h"

#include <algorithm>
#include <cmath>

#include "base/PcmSound.h"
#include "formats/movie/MovieFile.h"
#include "media/FramesAhead.h"
#include "media/MovieSound.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace kl {

namespace {

class DecodedMovie : public MoviePlayer {
public:
    DecodedMovie(Platform& p, MovieDecoding how) : p_(p), how_(how) {}
    ~DecodedMovie() override { unload(); }

    bool load(const std::string& path, std::string& error) override {
        unload();
        auto opened = OpenMovie(p_.files(), path);
        if (!opened) {
            error = opened.error().text;
            return false;
        }
        file_ = std::move(opened->file);
        if (!file_->hasVideo() && !file_->hasAudio()) {
            file_.reset();
            error = "the movie has no track to play";
            return false;
        }
        // Length and size are read here because file_ may be null once the thread has been started
        // below.
        lengthUs_ = int64_t(std::llround(file_->duration() * 1e6));
        width_ = file_->width();
        height_ = file_->height();
        firstAsked_ = false;
        if (how_ == MovieDecoding::Ahead) ahead_ = FramesAhead::Start(file_, true);
        // Without a thread the whole sound track is decoded now; with one, takeSound fetches it
        // later.
        if (!ahead_ && file_->hasAudio()) {
            auto pcm = MovieSoundTrack(*file_);
            if (pcm && !pcm->samples.empty()) audio_ = p_.createMovieAudio(*pcm);
        }
        path_ = path;
        atUs_ = 0;
        playing_ = false;
        return true;
    }
    void unload() override {
        // The decoders, their buffers and the sound go with the movie.
        if (audio_) audio_->stop();
        audio_.reset();
        ahead_.reset();  // stops and joins its thread
        file_.reset();
        path_.clear();
        playing_ = false;
        lengthUs_ = atUs_ = 0;
        width_ = height_ = 0;
    }
    bool hasMovie() const override { return file_ || ahead_; }
    int naturalWidth() const override { return width_; }
    int naturalHeight() const override { return height_; }
    Rect geometry() const override { return geometry_; }
    void setGeometry(const Rect& r) override { geometry_ = r; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    int controllerStyle() const override { return style_; }
    void setControllerStyle(int s) override { style_ = s; }

    void play() override {
        if (!hasMovie()) return;
        takeSound();
        // Folds in the time already played before startUs_ moves, so calling play on a running
        // movie does not throw it back.
        atUs_ = currentUs();
        if (!looping_ && atUs_ >= lengthUs_) atUs_ = 0;  // a movie at its end starts again
        startUs_ = p_.microseconds();
        // A movie of no length never counts as playing; it stays at position 0.
        playing_ = lengthUs_ > 0;
        if (audio_ && playing_) audio_->playFrom(double(atUs_) / 1e6, looping_);
    }
    void stop() override {
        // Must come before playing_ is cleared, since currentUs then returns the old base without
        // the elapsed time.
        atUs_ = currentUs();
        playing_ = false;
        if (audio_) audio_->stop();
    }
    bool isPlaying() const override {
        if (!playing_ || lengthUs_ <= 0) return false;
        // playing_ stays set when a movie that does not loop runs out, so the end is found from
        // the clock here.
        return looping_ || atUs_ + (p_.microseconds() - startUs_) < lengthUs_;
    }
    bool looping() const override { return looping_; }
    void setLooping(bool on) override {
        // Rebase the position so that the change applies from now on.
        atUs_ = currentUs();
        startUs_ = p_.microseconds();
        const bool was = looping_;
        looping_ = on;
        if (audio_ && playing_ && was != on && isPlaying()) audio_->playFrom(double(atUs_) / 1e6, on);
    }
    double position() const override { return double(currentUs()) / 1e6; }
    double duration() const override { return double(lengthUs_) / 1e6; }
    const Picture* currentFrame() override {
        if (ahead_) {
            takeSound();
            const Picture* p = ahead_->frameAt(position());
            if (!p && !firstAsked_) {
                // The first picture is shown as the movie appears, not a moment after.
                firstAsked_ = true;
                ahead_->settle(std::chrono::seconds(2));
                p = ahead_->frameAt(position());
            }
            return p;
        }
        return file_ ? file_->frameAt(position()) : nullptr;
    }
    bool frameSettled() override { return !ahead_ || ahead_->settled(); }
    void settleFrame() override {
        if (!ahead_) return;
        ahead_->frameAt(position());
        ahead_->settle(std::chrono::seconds(2));
    }
    size_t heldBytes() const override { return ahead_ ? ahead_->heldBytes() : 0; }
    std::string path() const override { return path_; }

    void setPosition(double seconds) override {
        if (!hasMovie() || !std::isfinite(seconds)) return;
        // A position outside the movie is pulled to its nearest end: 12.5 s in a 10 s movie
        // becomes 10000000.
        atUs_ = std::clamp(int64_t(std::llround(seconds * 1e6)), int64_t(0), lengthUs_);
        startUs_ = p_.microseconds();
        if (audio_ && isPlaying()) audio_->playFrom(double(atUs_) / 1e6, looping_);
    }

private:
    // The sound track the thread decoded: played from the moment the movie is at.
    void takeSound() {
        if (!ahead_ || audio_) return;
        auto pcm = ahead_->takeSound();
        if (!pcm) return;
        audio_ = p_.createMovieAudio(*pcm);
        // The track can arrive after play has begun, so it joins at the current position rather
        // than at the start.
        if (audio_ && isPlaying()) audio_->playFrom(double(currentUs()) / 1e6, looping_);
    }
    int64_t currentUs() const {
        if (!playing_ || lengthUs_ <= 0) return atUs_;
        // With a base of 4 s, 9 s elapsed and a length of 10 s, this gives 13 s: 3 s when looping,
        // otherwise held at 10 s. The check above also keeps the remainder from dividing by zero.
        int64_t at = atUs_ + (p_.microseconds() - startUs_);
        return looping_ ? at % lengthUs_ : std::min(at, lengthUs_);
    }

    Platform& p_;
    const MovieDecoding how_;
    std::unique_ptr<MovieFile> file_;      // decoded on demand (null once the thread has it)
    std::unique_ptr<FramesAhead> ahead_;  // or ahead, on a thread
    int width_ = 0, height_ = 0;
    bool firstAsked_ = false;  // the thread's first frame has been waited for
    std::unique_ptr<SoundPlayer> audio_;
    std::string path_;
    bool visible_ = false, playing_ = false, looping_ = false;
    int style_ = 2;
    Rect geometry_{271, 324, 8, 8};
    // atUs_ is the position at clock reading startUs_; while stopped, atUs_ alone is the position.
    int64_t lengthUs_ = 0, atUs_ = 0, startUs_ = 0;
};

}  // namespace

std::unique_ptr<MoviePlayer> MakeDecodedMovie(Platform& platform, MovieDecoding how) {
    return std::make_unique<DecodedMovie>(platform, how);
}

}  // namespace kl
