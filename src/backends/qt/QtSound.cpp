/*
 * Plays sounds in two ways behind one SoundPlayer interface: an audio sink pulls decoded samples
 * from a device in memory, and movie files go to the media player. In both, play() sets playing_,
 * Qt's signals clear it at the end or on failure, and isPlaying() adds a time limit for sounds
 * that do not loop. The length is settled during construction, which can mean waiting there for a
 * movie. A movie passed as data is first written to a temporary file that lives as long as its
 * player.
 */
#include "backends/qt/QtSound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <cstring>

#include "formats/quicktime/MovieDuration.h"
#include "formats/snd/SoundResource.h"

namespace kl {

namespace {

// A sound that has run this long past its length has ended, whatever the
// audio system says (a stalled device never holds a waiting script for ever).
constexpr qint64 kGraceMs = 2000;
// How long a movie whose header we cannot read may take to tell its length.
constexpr int kLoadWaitMs = 1500;
// 256 shifted left by 20 bits is 268,435,456 bytes, or 256 MiB. A larger file is not read into
// memory to find its length; the media player is asked instead.
constexpr qint64 kMaxSoundFileBytes = qint64(256) << 20;

// The samples of a sound, read from the beginning, once or round and round.
class PcmDevice : public QIODevice {
public:
    explicit PcmDevice(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool looping = false;
    qint64 consumed = 0;  // bytes handed to the sink since the start
    bool atEnd() const override { return !looping && consumed >= bytes_.size(); }
    void rewind() { consumed = 0; }
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* out, qint64 max) override {
        qint64 n = 0;
        // Fills the request across the seam: looping over 10 bytes with 8 consumed, a request for
        // 6 takes the last 2 and then the first 4, leaving consumed at 14. Without looping it
        // returns 2, and 0 after that. The test for empty bytes also keeps the remainder from
        // dividing by zero.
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

class QtPcmSound : public SoundPlayer {
public:
    explicit QtPcmSound(const PcmSound& pcm) {
        QByteArray bytes(reinterpret_cast<const char*>(pcm.samples.data()),
                         qsizetype(pcm.samples.size() * sizeof(int16_t)));
        device_ = std::make_unique<PcmDevice>(std::move(bytes));
        format_.setSampleRate(pcm.sampleRate);
        format_.setChannelCount(pcm.channels);
        format_.setSampleFormat(QAudioFormat::Int16);
        // 44100 samples in 2 channels are 22050 frames, which last one second at 22050 Hz. The
        // floors of 1 keep a zero channel count or rate from dividing by zero.
        const double frames = double(pcm.samples.size()) / double(std::max(pcm.channels, 1));
        seconds_ = frames / double(std::max(pcm.sampleRate, 1));
    }
    ~QtPcmSound() override {
        if (sink_) sink_->stop();
    }

    void play(bool looping) override {
        // Also closes the device, which has to be shut before open() below, and sets its count
        // back to 0.
        stop();
        QAudioDevice out = QMediaDevices::defaultAudioOutput();
        if (out.isNull() || seconds_ <= 0) return;  // nothing to play it on
        if (!sink_) {
            sink_ = std::make_unique<QAudioSink>(out, format_);
            QObject::connect(sink_.get(), &QAudioSink::stateChanged, [this](QAudio::State s) {
                // A sink also goes idle when it is merely short of data, so idle counts as the end
                // only once the device has given everything; a looping device never reports that.
                if (s == QAudio::StoppedState || (s == QAudio::IdleState && device_->atEnd())) playing_ = false;
            });
        }
        device_->looping = looping;
        device_->rewind();
        device_->open(QIODevice::ReadOnly);
        sink_->start(device_.get());
        looping_ = looping;
        started_.start();
        playing_ = sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }
    void stop() override {
        playing_ = false;
        if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
        device_->close();
        device_->rewind();
    }
    bool isPlaying() const override {
        if (!playing_) return false;
        // A 3-second sound played once counts as ended after 5000 ms even if no signal came; a
        // looping one has no limit.
        if (!looping_ && started_.elapsed() > qint64(seconds_ * 1000) + kGraceMs) return false;
        return true;
    }
    double position() const override {
        const double bytesPerSecond = double(format_.bytesForFrames(1)) * format_.sampleRate();
        if (bytesPerSecond <= 0) return 0;
        // 16-bit stereo at 22050 Hz is 88200 bytes a second, so 132300 consumed bytes make 1.5 s;
        // a one-second loop then stands at 0.5. consumed runs on over the rounds, hence the
        // remainder.
        double at = double(device_->consumed) / bytesPerSecond;
        return looping_ ? std::fmod(at, std::max(seconds_, 1e-9)) : std::min(at, seconds_);
    }
    double duration() const override { return seconds_; }

private:
    QAudioFormat format_;
    // Declared before sink_ and so destroyed after it: the sink works with a bare pointer to this
    // device.
    std::unique_ptr<PcmDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    double seconds_ = 0;
    bool playing_ = false, looping_ = false;
    QElapsedTimer started_;
};

class QtMovieSound : public SoundPlayer {
public:
    QtMovieSound(const QString& path, std::unique_ptr<QTemporaryFile> temp, std::optional<double> seconds)
        : temp_(std::move(temp)) {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) playing_ = false;
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this] { playing_ = false; });
        player_.setSource(QUrl::fromLocalFile(path));
        if (seconds) {
            seconds_ = *seconds;
        } else {
            // Only the media system knows this movie's length; it tells once loaded.
            QElapsedTimer t;
            t.start();
            // Loading reports through events, so they are run here, user input excepted; timers
            // and posted calls can therefore run inside this constructor. A failed load ends the
            // wait early.
            while (t.elapsed() < kLoadWaitMs && player_.duration() <= 0 && !invalid()) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
                QThread::msleep(1);
            }
            seconds_ = double(player_.duration()) / 1000.0;
        }
    }
    ~QtMovieSound() override { player_.stop(); }

    void play(bool looping) override {
        if (invalid()) return;
        player_.setLoops(looping ? QMediaPlayer::Infinite : 1);
        looping_ = looping;
        player_.play();
        started_.start();
        playing_ = player_.error() == QMediaPlayer::NoError;
    }
    void stop() override {
        playing_ = false;
        player_.stop();
        player_.setPosition(0);
    }
    bool isPlaying() const override {
        if (!playing_) return false;
        if (!looping_ && started_.elapsed() > qint64(seconds_ * 1000) + kGraceMs) return false;
        return true;
    }
    double position() const override { return double(player_.position()) / 1000.0; }
    double duration() const override { return seconds_; }

private:
    bool invalid() const {
        return player_.mediaStatus() == QMediaPlayer::InvalidMedia || player_.error() != QMediaPlayer::NoError;
    }
    std::unique_ptr<QTemporaryFile> temp_;  // a stored movie, removed with the player
    QAudioOutput output_;
    QMediaPlayer player_;
    double seconds_ = 0;
    bool playing_ = false, looping_ = false;
    QElapsedTimer started_;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeQtPcmSound(const PcmSound& pcm) { return std::make_unique<QtPcmSound>(pcm); }

std::unique_ptr<SoundPlayer> MakeQtMovieSound(const std::string& path, const std::string& data) {
    if (!data.empty()) {
        auto temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/kestrelite-XXXXXX.mov");
        // The player opens the file by name, so the bytes must have left the buffer first. A short
        // write gives null, not a truncated movie.
        if (!temp->open() || temp->write(data.data(), qint64(data.size())) != qint64(data.size()) ||
            !temp->flush())
            return nullptr;
        // Read before the call below, which moves temp away; the order in which arguments are
        // evaluated is not fixed.
        QString name = temp->fileName();
        auto seconds = SoundFileDuration(data);
        return std::make_unique<QtMovieSound>(name, std::move(temp),
                                              seconds ? std::optional<double>(*seconds) : std::nullopt);
    }
    QString file = QString::fromStdString(path);
    QFileInfo info(file);
    if (!info.exists() || !info.isFile()) return nullptr;
    std::optional<double> seconds;
    QFile f(file);
    // seconds stays empty for a file that is too large, cannot be opened or has a header that
    // gives no length; the constructor then waits for the media player.
    if (info.size() <= kMaxSoundFileBytes && f.open(QIODevice::ReadOnly)) {
        QByteArray bytes = f.readAll();
        if (auto d = SoundFileDuration(std::string_view(bytes.constData(), size_t(bytes.size())))) seconds = *d;
    }
    return std::make_unique<QtMovieSound>(file, nullptr, seconds);
}

}  // namespace kl
