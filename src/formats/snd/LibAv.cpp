#include "formats/snd/LibAv.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "formats/io/SharedLibrary.h"
#include "formats/movie/LibAvMovie.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kl {

namespace {

#define KL_AV_STR2(x) #x
// Two levels are needed so that the argument is expanded before it is quoted: a major version of
// 61 gives "61", where KL_AV_STR2 alone would quote the macro's name.
#define KL_AV_STR(x) KL_AV_STR2(x)

// The library of the headers' major version; its symbols include those of
// libavutil, which it depends on.
#if defined(_WIN32)
constexpr const char* kCodecLibrary = "avcodec-" KL_AV_STR(LIBAVCODEC_VERSION_MAJOR) ".dll";
#elif defined(__APPLE__)
constexpr const char* kCodecLibrary = "libavcodec." KL_AV_STR(LIBAVCODEC_VERSION_MAJOR) ".dylib";
#else
constexpr const char* kCodecLibrary = "libavcodec.so." KL_AV_STR(LIBAVCODEC_VERSION_MAJOR);
#endif

bool LoadCodec(LibAv& av, std::vector<void*>& handles) {
    void* h = OpenSharedLibrary(kCodecLibrary);
    if (!h) return false;
    handles.push_back(h);
    const bool ok = FindSymbol(h, "avcodec_find_decoder", av.find_decoder) &&
                    FindSymbol(h, "avcodec_alloc_context3", av.alloc_context3) &&
                    FindSymbol(h, "avcodec_free_context", av.free_context) && FindSymbol(h, "avcodec_open2", av.open2) &&
                    FindSymbol(h, "avcodec_send_packet", av.send_packet) &&
                    FindSymbol(h, "avcodec_receive_frame", av.receive_frame) &&
                    FindSymbol(h, "av_packet_alloc", av.packet_alloc) && FindSymbol(h, "av_packet_free", av.packet_free) &&
                    FindSymbol(h, "av_frame_alloc", av.frame_alloc) && FindSymbol(h, "av_frame_free", av.frame_free) &&
                    FindSymbol(h, "av_frame_unref", av.frame_unref) &&
                    FindSymbol(h, "av_sample_fmt_is_planar", av.sample_fmt_is_planar) &&
                    FindSymbol(h, "av_channel_layout_default", av.channel_layout_default);
    // Its warnings about damaged data go to the player's log, not to stderr.
    if (ok) RouteLibAvLog(h);
    return ok;
}

// The loaded libraries and their users. One for the run, never destroyed
// (holds may be let go by other objects' destructors at exit).
struct Libraries {
    std::mutex m;
    std::condition_variable changed;
    int users = 0;
    std::vector<void*> handles;  // every library opened, in order
    // A library that is not installed stays so for the run: not tried again.
    enum class State { NotLoaded, Loaded, Missing } codecState = State::NotLoaded, movieState = State::NotLoaded;
    LibAv codec{};
    LibAvMovie movie{};
    std::chrono::steady_clock::time_point idleSince{};
    bool closer = false;  // the closing thread has been started

    bool loaded() const { return !handles.empty(); }

    void closeAll() {
        // The last opened first: a library before the ones it depends on.
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) CloseSharedLibrary(*it);
        handles.clear();
        if (codecState == State::Loaded) codecState = State::NotLoaded;
        if (movieState == State::Loaded) movieState = State::NotLoaded;
        codec = LibAv{};
        movie = LibAvMovie{};
#if defined(__GLIBC__)
        // What the decoders freed goes back to the system too.
        malloc_trim(0);
#endif
    }

    // Closes the libraries once they have gone unused for kLibAvKeepAfterUse.
    void closeWhenIdle() {
        std::unique_lock lock(m);
        for (;;) {
            if (users == 0 && loaded()) {
                const auto due = idleSince + kLibAvKeepAfterUse;
                if (std::chrono::steady_clock::now() >= due) closeAll();
                else changed.wait_until(lock, due);
            } else {
                changed.wait(lock);
            }
        }
    }

    // Called with m held.
    bool ensureCodec() {
        if (codecState == State::NotLoaded) {
            std::vector<void*> opened;
            if (LoadCodec(codec, opened)) {
                codecState = State::Loaded;
                handles.insert(handles.end(), opened.begin(), opened.end());
            } else {
                for (void* h : opened) CloseSharedLibrary(h);
                codec = LibAv{};
                codecState = State::Missing;
            }
        }
        return codecState == State::Loaded;
    }
    bool ensureMovie() {
        if (!ensureCodec()) return false;
        if (movieState == State::NotLoaded) {
            std::vector<void*> opened;
            if (libav_detail::LoadMovieFunctions(movie, opened)) {
                movie.codec = &codec;
                movieState = State::Loaded;
                handles.insert(handles.end(), opened.begin(), opened.end());
            } else {
                for (void* h : opened) CloseSharedLibrary(h);
                movie = LibAvMovie{};
                movieState = State::Missing;
            }
        }
        return movieState == State::Loaded;
    }
};

Libraries& Shared() {
    static Libraries* l = new Libraries;
    return *l;
}

}  // namespace

namespace libav_detail {

void AddUser() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    ++l.users;
}

void DropUser() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    if (--l.users > 0) return;
    l.idleSince = std::chrono::steady_clock::now();
    if (!l.closer) {
        // Started on the first need; it then waits for the rest of the run.
        try {
            std::thread([&l] { l.closeWhenIdle(); }).detach();
            l.closer = true;
        } catch (const std::system_error&) {
            // No thread: the libraries stay loaded (CloseUnusedLibAv still closes them).
        }
    }
    l.changed.notify_all();
}

const LibAvMovie* AcquireMovie() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    if (!l.ensureMovie()) return nullptr;
    ++l.users;
    return &l.movie;
}

}  // namespace libav_detail

LibAvHold<LibAv> LoadLibAv() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    if (!l.ensureCodec()) return {};
    ++l.users;
    return LibAvHold<LibAv>::Adopt(&l.codec);
}

bool CloseUnusedLibAv() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    if (l.users == 0) l.closeAll();
    return !l.loaded();
}

bool LibAvLoaded() {
    Libraries& l = Shared();
    std::lock_guard lock(l.m);
    return l.loaded();
}

}  // namespace kl
