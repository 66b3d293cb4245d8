// A movie's pictures decoded ahead of the moment shown, on a thread of their
// own, for the window player: the window's thread only takes the frame that
// is due, so a large movie never stalls the window. At most kFramesAhead
// frames (and kBytesAhead bytes of them) wait; going back (a loop, the
// slider) or far ahead sends the thread to that moment. The headless player
// decodes on demand instead (MovieFile::frameAt), in virtual time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/PcmSound.h"
#include "graphics/Picture.h"

namespace kl {

class MovieFile;

inline constexpr size_t kFramesAhead = 8;
inline constexpr size_t kBytesAhead = size_t(48) << 20;

class FramesAhead {
public:
    // Starts the thread on the movie (its first frame, then its sound track
    // when withSound, then the frames ahead). Null, with the file left in
    // `file`, when no thread can be started.
    static std::unique_ptr<FramesAhead> Start(std::unique_ptr<MovieFile>& file, bool withSound);
    // Stops the thread (at the next packet of a decode) and waits for it.
    ~FramesAhead();
    FramesAhead(const FramesAhead&) = delete;
    FramesAhead& operator=(const FramesAhead&) = delete;

    // The frame to show at t seconds: the last decoded one starting at or
    // before t (the one shown until the thread has it). Null before the
    // first frame is decoded. Valid until the next call.
    const Picture* frameAt(double t);
    // Whether the frame shown is the one due at the last moment asked.
    bool settled();
    // Waits, at most `limit`, until it is (a screenshot of a stopped movie).
    void settle(std::chrono::milliseconds limit);
    // The memory of the frames waiting and the one shown.
    size_t heldBytes() const;
    // The sound track, once, when the thread has decoded it.
    std::optional<PcmSound> takeSound();

private:
    FramesAhead() = default;
    struct Frame {
        double pts = 0;
        double from = 0;  // the moment from which it is the one to show
        bool landing = false;  // the first after going to a moment: shown whatever its time
        Picture picture;
    };
    void run();
    void goTo(double t);  // with m_ held
    bool full() const;    // with m_ held
    void takeDue(double t);  // with m_ held
    bool isSettled() const;  // with m_ held
    void push(Frame f);      // with m_ held

    std::unique_ptr<MovieFile> file_;  // the thread's alone while it runs
    mutable std::mutex m_;
    std::condition_variable wake_;   // the thread: a request, or room in the queue
    std::condition_variable ready_;  // settle(): a frame came
    std::deque<Frame> queue_;
    size_t queueBytes_ = 0;
    uint64_t generation_ = 0;        // one more for each request to go to a moment
    uint64_t landedGeneration_ = 0;  // the request the thread has answered
    double goal_ = 0;                // that request's moment
    bool ended_ = false;             // the track has no frame after those queued
    bool stop_ = false;
    bool soundWanted_ = false;
    std::optional<PcmSound> sound_;
    std::atomic<bool> interrupt_{false};
    // The window's side.
    Frame shown_;
    bool haveShown_ = false;
    double asked_ = 0;
    std::thread thread_;
};

}  // namespace kl
