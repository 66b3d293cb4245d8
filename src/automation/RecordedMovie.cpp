/*
 * Passes calls on to a wrapped movie control and hands a JSON record to a callback when a movie is
 * loaded, started, stopped, set looping or unloaded. The only state kept here is the last loaded
 * file's name; position, geometry and the like are asked of the inner control. A stop or a loop
 * setting that changes nothing is passed on without a record.
 */
#include "automation/RecordedMovie.h"

#include <optional>
#include <string>

#include "base/Paths.h"

namespace kl {

namespace {

class Recorded : public MoviePlayer {
public:
    Recorded(std::unique_ptr<MoviePlayer> inner, std::function<void(const Json&)> record)
        : inner_(std::move(inner)), record_(std::move(record)) {}

    bool load(const std::string& path, std::string& error) override {
        // A failed load leaves no record and keeps the earlier name. On success the name is set
        // before note(), which reads it.
        if (!inner_->load(path, error)) return false;
        name_ = FileName(path);
        note("load");
        return true;
    }
    void unload() override {
        if (!inner_->hasMovie()) return;
        // Both records are made before the inner unload, while the movie's geometry can still be
        // read. A playing movie gives "stop", then "kill".
        if (inner_->isPlaying()) note("stop");
        note("kill");
        inner_->unload();
    }
    bool hasMovie() const override { return inner_->hasMovie(); }
    int naturalWidth() const override { return inner_->naturalWidth(); }
    int naturalHeight() const override { return inner_->naturalHeight(); }
    Rect geometry() const override { return inner_->geometry(); }
    void setGeometry(const Rect& r) override { inner_->setGeometry(r); }
    bool visible() const override { return inner_->visible(); }
    void setVisible(bool v) override { inner_->setVisible(v); }
    int controllerStyle() const override { return inner_->controllerStyle(); }
    void setControllerStyle(int style) override { inner_->setControllerStyle(style); }

    void play() override {
        inner_->play();
        if (inner_->hasMovie()) note("play");
    }
    void stop() override {
        // Asked before the inner stop, since afterwards a movie that had been playing could not be
        // told from an idle one.
        const bool wasPlaying = inner_->hasMovie() && inner_->isPlaying();
        inner_->stop();
        if (wasPlaying) note("stop");
    }
    bool isPlaying() const override { return inner_->isPlaying(); }
    bool looping() const override { return inner_->looping(); }
    void setLooping(bool on) override {
        // Compared before the setter runs. Without a movie the setting still reaches the inner
        // control, unrecorded.
        const bool changed = inner_->looping() != on;
        inner_->setLooping(on);
        if (changed && inner_->hasMovie()) note("loop", on);
    }
    double position() const override { return inner_->position(); }
    double duration() const override { return inner_->duration(); }
    void setPosition(double seconds) override { inner_->setPosition(seconds); }
    const Picture* currentFrame() override { return inner_->currentFrame(); }
    bool frameSettled() override { return inner_->frameSettled(); }
    void settleFrame() override { inner_->settleFrame(); }
    size_t heldBytes() const override { return inner_->heldBytes(); }
    std::string path() const override { return inner_->path(); }

private:
    // One record: the action, the movie's file name and its place; a "loop"
    // record also says whether looping is now on.
    void note(const char* action, std::optional<bool> looping = std::nullopt) {
        const Rect at = inner_->geometry();
        Json o = {{"action", action}, {"name", name_}, {"left", at.left}, {"top", at.top}};
        if (looping) o["looping"] = *looping;
        record_(o);
    }

    std::unique_ptr<MoviePlayer> inner_;
    std::function<void(const Json&)> record_;
    std::string name_;
};

}  // namespace

std::unique_ptr<MoviePlayer> RecordedMovie(std::unique_ptr<MoviePlayer> inner, std::function<void(const Json&)> record) {
    // A missing control stays null instead of becoming a wrapper whose every call would
    // dereference null.
    if (!inner) return inner;
    return std::make_unique<Recorded>(std::move(inner), std::move(record));
}

}  // namespace kl
