// Sounds in virtual time: a sound plays for its length from the moment it
// starts, and the transcript records what a listener would notice (a start,
// a start looping, a sound cut off).
#include <algorithm>
#include <cmath>

#include "platform/FileSystem.h"
#include "formats/quicktime/MovieDuration.h"
#include "formats/snd/SoundResource.h"
#include "backends/headless/HeadlessPlatform.h"

#include "automation/ShellRecords.h"

namespace kl {

namespace {

// A movie sound whose length cannot be read from its file counts as one second long.
constexpr double kUnknownMovieSeconds = 1.0;
// The largest separate sound file read to find its length.
constexpr uint64_t kMaxSoundFileBytes = 256ull << 20;

class HeadlessSound : public SoundPlayer {
public:
    HeadlessSound(HeadlessPlatform& p, std::string name, double seconds)
        : p_(p), name_(std::move(name)), lengthUs_(int64_t(std::llround(std::max(seconds, 0.0) * 1e6))) {}

    void play(bool looping) override {
        // Nothing pauses a sound: it always starts from the beginning.
        startUs_ = p_.microseconds();
        started_ = true;
        looping_ = looping;
        p_.record("sound", SoundRecord(looping ? "loop" : "play", name_));
    }
    void stop() override {
        if (isPlaying()) p_.record("sound", SoundRecord("stop", name_));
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

std::unique_ptr<SoundPlayer> HeadlessPlatform::createMovieSound(const std::string& name, const std::string& path,
                                                                const std::string& data) {
    std::optional<double> seconds;
    if (!data.empty()) {
        if (auto d = SoundFileDuration(data)) seconds = *d;
    } else {
        if (!files_.isRegularFile(path)) return nullptr;
        if (auto bytes = files_.readFile(path, kMaxSoundFileBytes))
            if (auto d = SoundFileDuration(*bytes)) seconds = *d;
    }
    return std::make_unique<HeadlessSound>(*this, name, seconds.value_or(kUnknownMovieSeconds));
}

}  // namespace kl
