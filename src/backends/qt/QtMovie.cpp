/*
 * Plays a movie inside the card by joining Qt's media player to a small widget on the canvas.
 * Loading blocks until the media system has settled, then pauses on the first frame; frames that
 * arrive later are converted to RGB32, kept as the last frame and painted by the view. The view
 * holds a reference to the movie and asks it for frame, position and layout, while clicks on its
 * controller bar call back into the movie to play, stop or seek. The loaded flag decides whether
 * frames and play requests count, so it is set last on loading and dropped first on clearing.
 */
#include "backends/qt/QtMovie.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <algorithm>

#include "formats/quicktime/MovieDuration.h"

namespace kl {

namespace {

// How long opening a movie may take before we give up on it.
constexpr int kLoadWaitMs = 5000;
// 256 MiB. A larger file is not read into memory for its header; its size and duration then come
// from the media system alone.
constexpr qint64 kMaxHeaderBytes = qint64(256) << 20;

class QtMovie;

// Planar 4:2:2 frames (what Sorenson Video 1 decodes to) are converted here:
// Qt 6.4's own conversion of them writes past the end of its image.
QImage Yuv422Image(const QVideoFrame& frame) {
    // Mapping needs a frame that is not const, so a copy of the handle is mapped. An empty image
    // means the frame could not be mapped or its planes are not as expected, and the caller then
    // keeps the previous frame.
    QVideoFrame f(frame);
    if (!f.map(QVideoFrame::ReadOnly)) return {};
    const int w = f.width(), h = f.height();
    QImage img;
    // Each plane must hold a full line's width and all h lines before the loops index into it. The
    // chroma planes are half as wide, rounded up, so that x / 2 stays inside for an odd width: for
    // w = 5 the last index is 2 and 3 bytes are needed.
    if (f.planeCount() == 3 && w > 0 && h > 0 && f.bytesPerLine(0) >= w && f.bytesPerLine(1) >= (w + 1) / 2 &&
        f.bytesPerLine(2) >= (w + 1) / 2 && f.mappedBytes(0) >= qsizetype(f.bytesPerLine(0)) * h &&
        f.mappedBytes(1) >= qsizetype(f.bytesPerLine(1)) * h && f.mappedBytes(2) >= qsizetype(f.bytesPerLine(2)) * h) {
        img = QImage(w, h, QImage::Format_RGB32);
        auto clamp = [](int v) { return std::clamp(v, 0, 255); };
        for (int y = 0; y < h; ++y) {
            const uchar* py = f.bits(0) + qsizetype(f.bytesPerLine(0)) * y;
            const uchar* pu = f.bits(1) + qsizetype(f.bytesPerLine(1)) * y;
            const uchar* pv = f.bits(2) + qsizetype(f.bytesPerLine(2)) * y;
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // BT.601, studio range.
                const int c = 298 * (py[x] - 16), d = pu[x / 2] - 128, e = pv[x / 2] - 128;
                // Fixed point with 8 fraction bits; adding 128 rounds. White, y = 235 with neutral
                // chroma 128, gives c = 298 * 219 = 65262, and (65262 + 128) >> 8 = 255. Strong
                // colours can fall outside 0 to 255, hence the clamp.
                out[x] = qRgb(clamp((c + 409 * e + 128) >> 8), clamp((c - 100 * d - 208 * e + 128) >> 8),
                              clamp((c + 516 * d + 128) >> 8));
            }
        }
    }
    f.unmap();
    return img;
}

QImage FrameImage(const QVideoFrame& f) {
    if (f.pixelFormat() == QVideoFrameFormat::Format_YUV422P) return Yuv422Image(f);
    return f.toImage();
}

// Paints the last frame at the control's place, and the controller bar:
// a play/pause button and a position slider the player can click and drag.
class MovieView : public QWidget {
public:
    MovieView(QWidget* parent, QtMovie& movie) : QWidget(parent), movie_(movie) {
        // Qt does not clear the background for this widget, so paintEvent has to cover all of it:
        // the picture above and the bar below.
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRect barRect() const;
    QRect buttonRect() const { QRect b = barRect(); return {b.x(), b.y(), b.height(), b.height()}; }
    QRect sliderRect() const {
        QRect b = barRect();
        // Starts 4 pixels right of the square button and is inset by 4 on the other sides. With a
        // 16-pixel bar it begins at x = 20, is 24 narrower than the widget and 8 high.
        return b.adjusted(b.height() + 4, 4, -4, -4);
    }
    void seekTo(int x);
    QtMovie& movie_;
    bool dragging_ = false;
};

class QtMovie : public MoviePlayer {
public:
    explicit QtMovie(QWidget* canvas) : view_(new MovieView(canvas, *this)) {
        player_.setAudioOutput(&output_);
        player_.setVideoOutput(&sink_);
        // The sink may speak from the media system's thread: frames are
        // taken in the user-interface thread, when movies are serviced.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &context_, [this](const QVideoFrame& f) {
            // Frames that come while a movie is still opening, or after it was cleared, are
            // dropped.
            if (!f.isValid() || !loaded_) return;
            QImage img = FrameImage(f);
            if (img.isNull()) return;
            frame_ = img.convertToFormat(QImage::Format_RGB32);
            if (view_) view_->update();
        });
        // A backend error while playing stops the movie; it stays on the card.
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &context_, [this] {
            if (loaded_ && player_.playbackState() != QMediaPlayer::StoppedState) player_.pause();
        });
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &context_, [this] {
            if (view_ && style_ != 0) view_->update();
        });
        view_->lower();  // below the buttons and the field
    }
    ~QtMovie() override {
        player_.stop();
        // The canvas is the view's parent and may have deleted it already; the guarded pointer is
        // then null and the delete does nothing.
        delete view_.data();
    }

    bool load(const std::string& path, std::string& error) override {
        // The old movie goes first, so a load that fails leaves no movie at all.
        clear();
        const QString file = QString::fromStdString(path);
        std::optional<double> headerSeconds;
        std::optional<MovieSize> headerSize;
        QFile f(file);
        // The header is read only for fallback values. A file that cannot be opened or parsed here
        // does not fail the load; the media player decides that.
        if (QFileInfo(file).size() <= kMaxHeaderBytes && f.open(QIODevice::ReadOnly)) {
            QByteArray bytes = f.readAll();
            std::string_view v(bytes.constData(), size_t(bytes.size()));
            if (auto d = MovieTrackDuration(v)) headerSeconds = *d;
            headerSize = MovieFrameSize(v);
        }
        player_.setSource(QUrl::fromLocalFile(file));
        // Wait (keeping the window painted) until the media system has
        // opened the file or refused it.
        QElapsedTimer t;
        t.start();
        // Settled means opened, refused or in error; any of these ends the wait.
        auto settled = [&] {
            auto s = player_.mediaStatus();
            return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
                   player_.error() != QMediaPlayer::NoError;
        };
        while (!settled() && t.elapsed() < kLoadWaitMs) {
            // The player's own signals need the event loop to run. User input is held back, so a
            // click cannot start something else halfway through the load. The short sleep keeps
            // the loop from spinning when no events are pending.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            QThread::msleep(1);
        }
        // The loop may also have ended by its time limit, so the status is checked again. The
        // player's own message is preferred; without one, settled() tells a refusal from a missing
        // answer.
        if (player_.mediaStatus() != QMediaPlayer::LoadedMedia || player_.error() != QMediaPlayer::NoError) {
            error = player_.errorString().isEmpty() ? std::string(settled() ? "not a movie the media system can play"
                                                                            : "the media system did not answer")
                                                    : player_.errorString().toStdString();
            player_.setSource(QUrl());
            return false;
        }
        // The size is taken from the metadata, else from the sink, else from the file's header. If
        // none has one, width_ and height_ end up as 0.
        QSize size = player_.metaData().value(QMediaMetaData::Resolution).toSize();
        if (!size.isValid() || size.isEmpty()) size = sink_.videoSize();
        if ((!size.isValid() || size.isEmpty()) && headerSize) size = QSize(headerSize->width, headerSize->height);
        width_ = size.isValid() ? std::max(size.width(), 0) : 0;
        height_ = size.isValid() ? std::max(size.height(), 0) : 0;
        // The player counts in milliseconds, so 2500 becomes 2.5 seconds. The header's duration is
        // used when the player reports none, and 0 means unknown.
        seconds_ = player_.duration() > 0 ? double(player_.duration()) / 1000.0 : headerSeconds.value_or(0);
        loaded_ = true;
        // Looping is a setting of the control and outlives clear(), so it is applied to each new
        // movie.
        player_.setLoops(looping_ ? QMediaPlayer::Infinite : 1);
        // The first frame is shown before the movie plays.
        player_.pause();
        return true;
    }
    void unload() override { clear(); }
    bool hasMovie() const override { return loaded_; }
    int naturalWidth() const override { return width_; }
    int naturalHeight() const override { return height_; }

    Rect geometry() const override { return geometry_; }
    void setGeometry(const Rect& r) override {
        // The rectangle is kept as given, negative sizes included; only the widget's size is held
        // to 0 or more.
        geometry_ = r;
        if (view_) view_->setGeometry(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
    }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override {
        visible_ = v;
        if (view_) view_->setVisible(v);
    }
    int controllerStyle() const override { return style_; }
    void setControllerStyle(int s) override {
        style_ = s;
        if (view_) view_->update();
    }

    void play() override {
        if (!loaded_) return;
        player_.play();
    }
    void stop() override {
        // Stopping is a pause, so the position is kept and play() goes on from there.
        if (loaded_ && player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
    }
    bool isPlaying() const override { return loaded_ && player_.playbackState() == QMediaPlayer::PlayingState; }
    bool looping() const override { return looping_; }
    void setLooping(bool on) override {
        looping_ = on;
        player_.setLoops(on ? QMediaPlayer::Infinite : 1);
    }
    double position() const override { return loaded_ ? double(player_.position()) / 1000.0 : 0; }
    double duration() const override { return seconds_; }
    std::optional<Picture> currentFrame() const override {
        if (frame_.isNull()) return std::nullopt;
        QImage img = frame_;
        // The decoded frame can differ in size from the movie's natural size, which is what
        // callers are told; the copy is stretched to match.
        if (width_ > 0 && height_ > 0 && img.size() != QSize(width_, height_))
            img = img.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        Picture p(img.width(), img.height());
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
            // RGB32 keeps 0xFF in the top byte, which is masked off: 0xFFDDDDDD is stored as
            // 0xDDDDDD.
            for (int x = 0; x < img.width(); ++x) p.pixels()[size_t(y) * size_t(img.width()) + size_t(x)] = row[x] & 0xFFFFFF;
        }
        return p;
    }

    // For the view.
    const QImage& frame() const { return frame_; }
    QMediaPlayer& player() { return player_; }
    // With a controller the bar takes its height from the bottom of the control. A control lower
    // than the bar has no picture at all.
    int pictureHeight() const { return style_ != 0 ? std::max(geometry_.height - ControllerBarHeight, 0) : geometry_.height; }

private:
    void clear() {
        // Cleared before the player is stopped, so that the frame and error handlers ignore what
        // stopping sets off. Geometry, visibility, controller style and looping stay as they were.
        loaded_ = false;
        player_.stop();
        player_.setSource(QUrl());
        frame_ = QImage();
        width_ = height_ = 0;
        seconds_ = 0;
        if (view_) view_->update();
    }

    // The receiver of the player's and the sink's signals: those emitted on another thread are
    // queued to the thread that created this object.
    QObject context_;
    QMediaPlayer player_;
    QVideoSink sink_;
    QAudioOutput output_;
    QPointer<MovieView> view_;
    QImage frame_;
    Rect geometry_{271, 324, 8, 8};
    bool loaded_ = false, visible_ = false, looping_ = false;
    int style_ = 2;
    int width_ = 0, height_ = 0;
    double seconds_ = 0;
};

QRect MovieView::barRect() const {
    // Whatever lies below the picture. Without a controller the picture has the full height and
    // this rectangle is empty.
    return {0, movie_.pictureHeight(), width(), std::max(height() - movie_.pictureHeight(), 0)};
}

void MovieView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect picture(0, 0, width(), movie_.pictureHeight());
    if (!movie_.frame().isNull()) p.drawImage(picture, movie_.frame());
    else p.fillRect(picture, Qt::black);
    if (movie_.controllerStyle() == 0) return;
    const QRect bar = barRect();
    p.fillRect(bar, QColor(221, 221, 221));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
    // The button: a triangle to play, two bars to pause.
    const QRect b = buttonRect().adjusted(4, 4, -4, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (movie_.isPlaying()) {
        int w = std::max(b.width() / 3, 1);
        p.drawRect(b.x(), b.y(), w, b.height());
        // QRect::right() is the last pixel inside, hence the + 1: for x = 4 and width 9, w is 3
        // and the second bar covers 10 to 12.
        p.drawRect(b.right() - w + 1, b.y(), w, b.height());
    } else {
        const QPoint tri[3] = {b.topLeft(), b.bottomLeft(), QPoint(b.right(), b.center().y())};
        p.drawPolygon(tri, 3);
    }
    const QRect s = sliderRect();
    if (s.width() <= 0) return;
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(s.x(), s.center().y() - 1, s.width(), 2);
    const double d = movie_.duration();
    // At 5 of 20 seconds on a slider 200 wide this is 50. An unknown duration puts the knob at the
    // left end instead of dividing by zero.
    const int at = d > 0 ? int(double(s.width()) * std::clamp(movie_.position() / d, 0.0, 1.0)) : 0;
    p.setBrush(Qt::black);
    // The knob is 5 wide, so starting 2 to the left centres it on the position.
    p.drawRect(s.x() + at - 2, s.y(), 5, s.height());
}

void MovieView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Outside the bar the card gets the click (click areas under the movie).
    if (movie_.controllerStyle() == 0 || !barRect().contains(at) || e->button() != Qt::LeftButton) {
        // An ignored mouse event is passed on to the parent widget, which is the canvas.
        e->ignore();
        return;
    }
    if (buttonRect().contains(at)) {
        if (movie_.isPlaying()) movie_.stop();
        else movie_.play();
        update();
    } else {
        // A press anywhere else on the bar starts a drag and seeks at once, also in the gap beside
        // the button, where seekTo holds the position to the start.
        dragging_ = true;
        seekTo(at.x());
    }
}

void MovieView::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) {
        e->ignore();
        return;
    }
    seekTo(int(e->position().x()));
}

void MovieView::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_) {
        e->ignore();
        return;
    }
    // The last press or move has already set the position, so the release only ends the drag.
    dragging_ = false;
}

void MovieView::seekTo(int x) {
    const QRect s = sliderRect();
    // Without a slider or a known duration there is nothing to scale by; the first test also keeps
    // the division below from having a zero divisor.
    if (s.width() <= 0 || movie_.duration() <= 0) return;
    // For a slider at x = 20 and 200 wide, x = 70 gives 0.25, which in a movie of 20 seconds is
    // 5000 ms. A drag past either end stays at that end.
    const double f = std::clamp(double(x - s.x()) / double(s.width()), 0.0, 1.0);
    movie_.player().setPosition(qint64(f * movie_.duration() * 1000));
    update();
}

}  // namespace

std::unique_ptr<MoviePlayer> MakeQtMovie(QWidget* canvas) { return std::make_unique<QtMovie>(canvas); }

}  // namespace kl
