// Sounds in virtual time: a sound plays for its length from the moment it
// starts, and the transcript records what a listener would notice (a start,
// a start looping, a sound cut off).
#include <algorithm>
#include <cmath>

#include "base/PcmSound.h"
#include "backends/headless/HeadlessPlatform.h"

#include "automation/ShellRecords.h"

namespace kl {

namespace {

class HeadlessSound : public SoundPlayer {
public:
    // A sound without a name (a movie's sound track) is not noted.
    HeadlessSound(HeadlessPlatform& p, std::string name, double seconds)
        : p_(p), name_(std::move(name)), lengthUs_(int64_t(std::llround(std::max(seconds, 0.0) * 1e6))) {}

    void play(bool looping) override {
        // Nothing pauses a sound: it always starts from the beginning.
        playFrom(0, looping);
        if (!name_.empty()) p_.record("sound", SoundRecord(looping ? "loop" : "play", name_));
    }
    void playFrom(double seconds, bool looping) override {
        const int64_t from = std::clamp(int64_t(std::llround(std::max(seconds, 0.0) * 1e6)), int64_t(0), lengthUs_);
        startUs_ = p_.microseconds() - from;
        started_ = true;
        looping_ = looping;
    }
    void stop() override {
        if (isPlaying() && !name_.empty()) p_.record("sound", SoundRecord("stop", name_));
        started_ = false;
    }
    bool isPlaying() const override {
        if (!started_ || lengthUs_ <= 0) return false;
        return looping_ || p_.microseconds() < startUs_ + lengthUs_;
    }
    double position() const override {
        if (!started_ || lengthUs_ <= 0) return 0;
        int64_t elapsed = p_.microseconds() - startUs_;
        elapsed = looping_ ? elapsed % lengthUs_ : std::min(elapsed, lengthUs_);
        return double(elapsed) / 1e6;
    }
    double duration() const override { return double(lengthUs_) / 1e6; }

private:
    HeadlessPlatform& p_;
    std::string name_;
    int64_t lengthUs_;
    int64_t startUs_ = 0;
    bool started_ = false;
    bool looping_ = false;
};

}  // namespace

std::unique_ptr<SoundPlayer> HeadlessPlatform::createSound(const std::string& name, const PcmSound& pcm) {
    double frames = double(pcm.samples.size()) / double(std::max(pcm.channels, 1));
    return std::make_unique<HeadlessSound>(*this, name, frames / double(std::max(pcm.sampleRate, 1)));
}

std::unique_ptr<SoundPlayer> HeadlessPlatform::createMovieAudio(const PcmSound& pcm) {
    double frames = double(pcm.samples.size()) / double(std::max(pcm.channels, 1));
    return std::make_unique<HeadlessSound>(*this, std::string(), frames / double(std::max(pcm.sampleRate, 1)));
}

}  // namespace kl
