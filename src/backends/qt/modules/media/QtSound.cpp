/*
 * Plays 16-bit samples from memory through a Qt audio sink, which pulls them from a small
 * read-only device. Each sound enters a shared set when made and leaves it when destroyed, so one
 * gain setting reaches them all; a sink made later takes the gain then in force. The sink is made
 * by the first play that finds an output and is kept for later ones. Position comes from the bytes
 * the sink has pulled, the end from the sink's state or, failing that, from the clock.
 */
#include "backends/qt/QtSound.h"

#include "base/PcmSound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>


namespace kl {

namespace {

// A sound that has run this long past its length has ended, whatever the
// audio system says (a stalled device never holds a waiting script for ever).
constexpr qint64 kGraceMs = 2000;

// The samples of a sound, read from the beginning, once or round and round.
class PcmDevice : public QIODevice {
public:
    explicit PcmDevice(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool looping = false;
    qint64 consumed = 0;  // bytes handed to the sink since the start
    bool atEnd() const override { return !looping && consumed >= bytes_.size(); }
    void rewind(qint64 to = 0) { consumed = to; }
    qint64 size() const override { return bytes_.size(); }

protected:
    // Looping, the offset wraps while consumed goes on counting: with 1000 bytes, 900 consumed and
    // 300 asked for, it copies 100 from offset 900 and 200 from offset 0, and consumed becomes
    // 1200. Not looping, it returns just the 100. The test for empty samples also keeps the modulo
    // from dividing by zero.
    qint64 readData(char* out, qint64 max) override {
        qint64 n = 0;
        while (n < max && !bytes_.isEmpty()) {
            qint64 at = looping ? consumed % bytes_.size() : consumed;
            if (at >= bytes_.size()) break;
            qint64 k = std::min(max - n, bytes_.size() - at);
            std::memcpy(out + n, bytes_.constData() + at, size_t(k));
            n += k;
            consumed += k;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    QByteArray bytes_;
};

class QtPcmSound;

void (*gNote)(const char*) = nullptr;

// The first sound that finds no audio output says, once, that the game's
// sounds are not heard.
void NoteNoAudioDevice() {
    static bool told = false;
    if (std::exchange(told, true) || !gNote) return;
    gNote("no audio output device was found: the game's sounds are not heard");
}

// Every sound's volume, and the sounds it applies to.
struct Gain {
    float gain = 1.0f;
    std::set<QtPcmSound*> sounds;
};
Gain& Sounds() {
    static Gain g;
    return g;
}

class QtPcmSound : public SoundPlayer {
public:
    explicit QtPcmSound(const PcmSound& pcm) {
        Sounds().sounds.insert(this);
        QByteArray bytes(reinterpret_cast<const char*>(pcm.samples.data()),
                         qsizetype(pcm.samples.size() * sizeof(int16_t)));
        device_ = std::make_unique<PcmDevice>(std::move(bytes));
        format_.setSampleRate(pcm.sampleRate);
        format_.setChannelCount(pcm.channels);
        format_.setSampleFormat(QAudioFormat::Int16);
        // A frame is one sample for each channel: 88200 samples in 2 channels at 44100 Hz are
        // 44100 frames, one second.
        const double frames = double(pcm.samples.size()) / double(std::max(pcm.channels, 1));
        seconds_ = frames / double(std::max(pcm.sampleRate, 1));
    }
    ~QtPcmSound() override {
        // Out of the set first, so a gain change can no longer reach this sound. Declared after
        // device_, sink_ is destroyed before the device it reads from.
        Sounds().sounds.erase(this);
        if (sink_) sink_->stop();
    }
    void setGain(float gain) {
        if (sink_) sink_->setVolume(gain);
    }

    void play(bool looping) override { playFrom(0, looping); }
    void playFrom(double seconds, bool looping) override {
        stop();
        QAudioDevice out = QMediaDevices::defaultAudioOutput();
        if (out.isNull()) NoteNoAudioDevice();
        if (out.isNull() || seconds_ <= 0) return;  // nothing to play it on
        if (!sink_) {
            sink_ = std::make_unique<QAudioSink>(out, format_);
            sink_->setVolume(Sounds().gain);
            QObject::connect(sink_.get(), &QAudioSink::stateChanged, [this](QAudio::State s) {
                // An idle sink has run dry, which is the end only when the device has nothing
                // left; otherwise the data was merely late.
                if (s == QAudio::StoppedState || (s == QAudio::IdleState && device_->atEnd())) playing_ = false;
            });
        }
        device_->looping = looping;
        const qint64 frame = format_.bytesForFrames(1);
        // Rounded down to whole frames before turning into bytes, so reading never starts inside a
        // frame: 0.5 s of 16-bit stereo at 44100 Hz is frame 22050, byte 88200.
        qint64 from = frame > 0 ? qint64(std::max(seconds, 0.0) * format_.sampleRate()) * frame : 0;
        // Past the end, a looping sound wraps round and a single one starts at its end, with
        // nothing left to play.
        if (from > device_->size()) from = looping && device_->size() > 0 ? from % device_->size() : device_->size();
        device_->rewind(from);
        device_->open(QIODevice::ReadOnly);
        sink_->start(device_.get());
        looping_ = looping;
        started_.start();
        startedAt_ = double(from) / std::max(1.0, double(frame) * format_.sampleRate());
        playing_ = sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }
    void stop() override {
        playing_ = false;
        if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
        device_->close();
        // Back to 0, so position() reads 0 after a stop.
        device_->rewind();
    }
    bool isPlaying() const override {
        if (!playing_) return false;
        // Only the part still to be played counts: a 3 s sound started at 1 s is over at the
        // latest 4000 ms after its start, 2000 of them grace. A looping sound has no such limit.
        if (!looping_ && started_.elapsed() > qint64((seconds_ - startedAt_) * 1000) + kGraceMs) return false;
        return true;
    }
    double position() const override {
        const double bytesPerSecond = double(format_.bytesForFrames(1)) * format_.sampleRate();
        if (bytesPerSecond <= 0) return 0;
        double at = double(device_->consumed) / bytesPerSecond;
        return looping_ ? std::fmod(at, std::max(seconds_, 1e-9)) : std::min(at, seconds_);
    }
    double duration() const override { return seconds_; }

private:
    QAudioFormat format_;
    std::unique_ptr<PcmDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    double seconds_ = 0;
    bool playing_ = false, looping_ = false;
    QElapsedTimer started_;
    double startedAt_ = 0;  // seconds into the sound where it started
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm) { return std::make_unique<QtPcmSound>(pcm); }

void SetQtSoundNote(void (*note)(const char* text)) { gNote = note; }

void SetQtSoundGain(float gain) {
    Gain& g = Sounds();
    g.gain = std::clamp(gain, 0.0f, 1.0f);
    for (QtPcmSound* s : g.sounds) s->setGain(g.gain);
}

}  // namespace kl
