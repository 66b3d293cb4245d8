// The movie player control in virtual time: a loaded movie plays for the
// length its movie header gives (the transcript's records are made by
// RecordedMovie). No frames are decoded.
#include <algorithm>
#include <cmath>

#include "automation/RecordedMovie.h"
#include "formats/quicktime/MovieDuration.h"
#include "backends/headless/HeadlessPlatform.h"

namespace kl {

namespace {

// The largest movie file read for its header.
constexpr uint64_t kMaxMovieFileBytes = 256ull << 20;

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
        lengthUs_ = int64_t(std::llround(std::clamp(*seconds, 0.0, 1e9) * 1e6));
        width_ = size ? size->width : 0;
        height_ = size ? size->height : 0;
        loaded_ = true;
        atUs_ = 0;
        return true;
    }
    void unload() override {
        if (!loaded_) return;
        stop();
        clear();
    }
    // Forgets the movie (a new one replaces it, or it was taken away).
    void clear() {
        playing_ = false;
        loaded_ = false;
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
    }
    void stop() override {
        atUs_ = currentUs();
        playing_ = false;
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
        looping_ = on;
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
    bool loaded_ = false, visible_ = false, playing_ = false, looping_ = false;
    int style_ = 2;
    Rect geometry_{271, 324, 8, 8};
    int width_ = 0, height_ = 0;
    int64_t lengthUs_ = 0, atUs_ = 0, startUs_ = 0;
};

}  // namespace

std::unique_ptr<MoviePlayer> HeadlessPlatform::createMoviePlayer() {
    return RecordedMovie(std::make_unique<HeadlessMovie>(*this), [this](const Json& r) { record("movie", r); });
}

}  // namespace kl
