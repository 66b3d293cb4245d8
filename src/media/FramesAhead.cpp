#include "media/FramesAhead.h"

#include <algorithm>
#include <new>

#include "formats/movie/MovieFile.h"
#include "graphics/PixelPool.h"
#include "media/MovieSound.h"

namespace kl {

namespace {

// A moment this far past the last frame held is gone to directly (the
// slider), rather than decoding every frame on the way.
constexpr double kJumpSeconds = 1.0;
constexpr double kEpsilon = 1e-9;

size_t BytesOf(const Picture& p) { return size_t(p.width()) * size_t(p.height()) * sizeof(uint32_t); }

}  // namespace

std::unique_ptr<FramesAhead> FramesAhead::Start(std::unique_ptr<MovieFile>& file, bool withSound) {
    std::unique_ptr<FramesAhead> a(new FramesAhead());
    a->file_ = std::move(file);
    a->soundWanted_ = withSound && a->file_->hasAudio();
    a->goTo(0);
    try {
        a->thread_ = std::thread([p = a.get()] { p->run(); });
    } catch (const std::system_error&) {
        file = std::move(a->file_);
        return nullptr;
    }
    return a;
}

FramesAhead::~FramesAhead() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
        interrupt_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    queue_.clear();
    shown_ = Frame{};
    PixelPool::clear();  // the frames' stores do not outlive the movie
}

void FramesAhead::goTo(double t) {
    ++generation_;
    goal_ = t;
    queue_.clear();
    queueBytes_ = 0;
    ended_ = false;
    interrupt_ = true;  // a decode under way stops at its next packet
    wake_.notify_one();
}

bool FramesAhead::full() const {
    return queue_.size() >= kFramesAhead || (!queue_.empty() && queueBytes_ >= kBytesAhead);
}

void FramesAhead::push(Frame f) {
    queueBytes_ += BytesOf(f.picture);
    queue_.push_back(std::move(f));
}

void FramesAhead::takeDue(double t) {
    while (!queue_.empty()) {
        Frame& f = queue_.front();
        if (!f.landing && haveShown_ && f.pts > t + kEpsilon) break;
        queueBytes_ -= BytesOf(f.picture);
        shown_ = std::move(f);
        haveShown_ = true;
        queue_.pop_front();
    }
}

bool FramesAhead::isSettled() const {
    if (landedGeneration_ != generation_) return false;
    return ended_ || (!queue_.empty() && queue_.front().pts > asked_ + kEpsilon);
}

const Picture* FramesAhead::frameAt(double t) {
    std::lock_guard lock(m_);
    asked_ = t;
    const bool hadRoom = !full();
    takeDue(t);
    if (landedGeneration_ == generation_) {
        // A moment the frames held do not reach: back before the one shown
        // (a loop, the slider), or well past the last one.
        const double reach = !queue_.empty() ? queue_.back().pts : haveShown_ ? shown_.pts : 0;
        if ((haveShown_ && t < shown_.from - kEpsilon) || (!ended_ && t > reach + kJumpSeconds)) goTo(t);
    } else if (t < goal_ - kEpsilon || t > goal_ + kJumpSeconds) {
        goTo(t);  // it is still going to a moment no longer wanted
    }
    if (!hadRoom && !full()) wake_.notify_one();
    return haveShown_ ? &shown_.picture : nullptr;
}

bool FramesAhead::settled() {
    std::lock_guard lock(m_);
    takeDue(asked_);
    return isSettled();
}

void FramesAhead::settle(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_);
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const bool hadRoom = !full();
        takeDue(asked_);
        if (!hadRoom && !full()) wake_.notify_one();
        if (isSettled() || ready_.wait_until(lock, until) == std::cv_status::timeout) return;
    }
}

size_t FramesAhead::heldBytes() const {
    std::lock_guard lock(m_);
    return queueBytes_ + (haveShown_ ? BytesOf(shown_.picture) : 0);
}

std::optional<PcmSound> FramesAhead::takeSound() {
    std::lock_guard lock(m_);
    std::optional<PcmSound> s = std::move(sound_);
    sound_.reset();
    return s;
}

void FramesAhead::run() {
    file_->setInterrupt(&interrupt_);
    std::unique_lock lock(m_);
    double last = 0;  // the start of the last frame queued
    while (!stop_) {
        try {
            if (landedGeneration_ != generation_) {
                // Going to a moment: the frame shown then, whatever its time.
                const uint64_t g = generation_;
                const double to = goal_;
                interrupt_ = false;
                lock.unlock();
                Frame f;
                const Picture* p = file_->frameAt(to);
                if (p) {
                    f.pts = file_->frameTime();
                    f.from = std::min(f.pts, to);
                    f.landing = true;
                    f.picture = *p;
                }
                lock.lock();
                if (g != generation_) continue;
                landedGeneration_ = g;
                if (p) {
                    last = f.pts;
                    push(std::move(f));
                } else {
                    ended_ = true;
                }
                ready_.notify_all();
                continue;
            }
            if (soundWanted_) {
                // After the first frame, before the rest: the sound plays from
                // the start. Read by a second demuxer from the start (after a
                // seek, some decoders lose the first samples).
                soundWanted_ = false;
                lock.unlock();
                auto second = file_->Reopen();
                Decoded<PcmSound> pcm = Refuse("no sound");
                if (second) {
                    (*second)->setInterrupt(&interrupt_);
                    pcm = MovieSoundTrack(**second);
                }
                lock.lock();
                if (pcm && !pcm->samples.empty()) sound_ = std::move(*pcm);
                else if (interrupt_ && !stop_) soundWanted_ = true;  // cut short by a jump: again after it
                continue;
            }
            if (ended_ || full()) {
                wake_.wait(lock);
                continue;
            }
            const uint64_t g = generation_;
            lock.unlock();
            Frame f;
            const std::optional<double> next = file_->nextFrameTime();
            const Picture* p = nullptr;
            if (next) {
                // Frames that claim an earlier time than the last are shown after it.
                p = file_->frameAt(std::max(*next, last));
                if (p) {
                    f.pts = f.from = std::max(file_->frameTime(), last);
                    f.picture = *p;
                }
            }
            lock.lock();
            if (g != generation_) continue;
            if (!next) ended_ = true;
            else if (p) {
                last = f.pts;
                push(std::move(f));
            }
            ready_.notify_all();
        } catch (const std::bad_alloc&) {
            // No memory for another frame: the ones held play out.
            if (!lock.owns_lock()) lock.lock();
            landedGeneration_ = generation_;
            ended_ = true;
            ready_.notify_all();
        }
    }
    lock.unlock();
    file_->setInterrupt(nullptr);
}

}  // namespace kl
