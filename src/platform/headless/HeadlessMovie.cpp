// The movie player control in virtual time: a loaded movie plays for the
// length its movie header gives, and the transcript records what a viewer
// would notice (a movie put on the card, started, stopped, set looping,
// taken away). No frames are decoded.
#include <algorithm>
#include <cmath>

#include "formats/quicktime/MovieDuration.h"
#include "platform/headless/HeadlessPlatform.h"

namespace kl {

namespace {

// The largest movie file read for its header.
constexpr uint64_t kMaxMovieFileBytes = 256ull << 20;

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One "movie" record: the action, the movie's file name and its place.
// A "loop" record also says whether looping is now on.
void RecordMovie(HeadlessPlatform& p, const char* action, const std::string& name, const Rect& at,
                 std::optional<bool> looping = std::nullopt) {
    Json o = {{"action", action}, {"name", name}, {"left", at.left}, {"top", at.top}};
    if (looping) o["looping"] = *looping;
    p.record("movie", o);
}

class HeadlessMovie : public MoviePlayer {
public:
    explicit HeadlessMovie(HeadlessPlatform& p) : p_(p) {}

    bool load(const std::string& path, std::string& error) override {
        clear();
        auto bytes = p_.files().readFile(path, kMaxMovieFileBytes);
        if (!bytes) {
            error = "cannot be read";
            return false;
        }
        auto seconds = MovieTrackDuration(*bytes);
        if (!seconds) {
            error = "not a movie: " + seconds.error().text;
            return false;
        }
        auto size = MovieFrameSize(*bytes);
        name_ = FileName(path);
        lengthUs_ = int64_t(std::llround(std::clamp(*seconds, 0.0, 1e9) * 1e6));
        width_ = size ? size->width : 0;
        height_ = size ? size->height : 0;
        loaded_ = true;
        atUs_ = 0;
        RecordMovie(p_, "load", name_, geometry_);
        return true;
    }
    void unload() override {
        if (!loaded_) return;
        stop();
        RecordMovie(p_, "kill", name_, geometry_);
        clear();
    }
    // Forgets the movie (a new one replaces it, or it was taken away).
    void clear() {
        playing_ = false;
        loaded_ = false;
        name_.clear();
        width_ = height_ = 0;
        lengthUs_ = atUs_ = 0;
    }
    bool hasMovie() const override { return loaded_; }
    int naturalWidth() const override { return width_; }
    int naturalHeight() const override { return height_; }
    Rect geometry() const override { return geometry_; }
    void setGeometry(const Rect& r) override { geometry_ = r; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    int controllerStyle() const override { return style_; }
    void setControllerStyle(int s) override { style_ = s; }

    void play() override {
        if (!loaded_) return;
        atUs_ = currentUs();
        if (!looping_ && atUs_ >= lengthUs_) atUs_ = 0;  // a movie at its end starts again
        startUs_ = p_.microseconds();
        playing_ = true;
        RecordMovie(p_, "play", name_, geometry_);
    }
    void stop() override {
        const bool wasPlaying = loaded_ && isPlaying();
        atUs_ = currentUs();
        playing_ = false;
        if (wasPlaying) RecordMovie(p_, "stop", name_, geometry_);
    }
    bool isPlaying() const override {
        if (!playing_ || lengthUs_ <= 0) return false;
        return looping_ || atUs_ + (p_.microseconds() - startUs_) < lengthUs_;
    }
    bool looping() const override { return looping_; }
    void setLooping(bool on) override {
        // Rebase the position so that the change applies from now on.
        atUs_ = currentUs();
        startUs_ = p_.microseconds();
        if (looping_ == on) return;
        looping_ = on;
        if (loaded_) RecordMovie(p_, "loop", name_, geometry_, on);
    }
    double position() const override { return double(currentUs()) / 1e6; }
    double duration() const override { return double(lengthUs_) / 1e6; }
    std::optional<Picture> currentFrame() const override { return std::nullopt; }

private:
    int64_t currentUs() const {
        if (!playing_ || lengthUs_ <= 0) return atUs_;
        int64_t at = atUs_ + (p_.microseconds() - startUs_);
        return looping_ ? at % lengthUs_ : std::min(at, lengthUs_);
    }

    HeadlessPlatform& p_;
    std::string name_;
    bool loaded_ = false, visible_ = false, playing_ = false, looping_ = false;
    int style_ = 2;
    Rect geometry_{271, 324, 8, 8};
    int width_ = 0, height_ = 0;
    int64_t lengthUs_ = 0, atUs_ = 0, startUs_ = 0;
};

}  // namespace

std::unique_ptr<MoviePlayer> HeadlessPlatform::createMoviePlayer() { return std::make_unique<HeadlessMovie>(*this); }

}  // namespace kl
