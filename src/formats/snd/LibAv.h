// libavcodec, loaded the first time a compressed sound is decoded: linked
// directly it brings some eighty libraries into every start of the player
// (video encoders and their own dependencies), for a few rare sound formats.
// The libraries stay loaded while something holds them (LibAvHold) and are
// closed again a few seconds after the last hold is let go, so that the
// memory they take (some 25 MB with what they pull in) goes with the last
// movie, sound or image that needed them.
#pragma once

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace kl {

// The functions of libavcodec and libavutil the sound decoders use.
struct LibAv {
    decltype(&avcodec_find_decoder) find_decoder;
    decltype(&avcodec_alloc_context3) alloc_context3;
    decltype(&avcodec_free_context) free_context;
    decltype(&avcodec_open2) open2;
    decltype(&avcodec_send_packet) send_packet;
    decltype(&avcodec_receive_frame) receive_frame;
    decltype(&av_packet_alloc) packet_alloc;
    decltype(&av_packet_free) packet_free;
    decltype(&av_frame_alloc) frame_alloc;
    decltype(&av_frame_free) frame_free;
    decltype(&av_frame_unref) frame_unref;
    decltype(&av_sample_fmt_is_planar) sample_fmt_is_planar;
    decltype(&av_channel_layout_default) channel_layout_default;
};

// A hold on FFmpeg's libraries and one of their function tables (LibAv, or
// LibAvMovie): the functions may be called while the hold lives, from any
// thread. Copies hold too. Empty (false) when the libraries are not
// installed.
template <typename Table>
class LibAvHold {
public:
    LibAvHold() = default;
    LibAvHold(const LibAvHold& o) : table_(o.table_) { Retain(); }
    LibAvHold(LibAvHold&& o) noexcept : table_(o.table_) { o.table_ = nullptr; }
    LibAvHold& operator=(LibAvHold o) noexcept {
        std::swap(table_, o.table_);
        return *this;
    }
    ~LibAvHold() { Release(); }

    explicit operator bool() const { return table_ != nullptr; }
    const Table* get() const { return table_; }
    const Table* operator->() const { return table_; }
    const Table& operator*() const { return *table_; }

    // For the loader: a table whose user count it has already raised.
    static LibAvHold Adopt(const Table* t) {
        LibAvHold h;
        h.table_ = t;
        return h;
    }

private:
    void Retain();
    void Release();
    const Table* table_ = nullptr;
};

// The library of the major versions these headers are of, loaded if need be.
LibAvHold<LibAv> LoadLibAv();

// How long the libraries stay loaded after the last hold went (a game that
// plays one compressed sound after another does not load them each time).
inline constexpr std::chrono::milliseconds kLibAvKeepAfterUse{3000};

// Closes the libraries now if nothing holds them (true when they are not
// loaded afterwards), without waiting for kLibAvKeepAfterUse.
bool CloseUnusedLibAv();

// Whether the libraries are loaded now (for tests and the benchmarks).
bool LibAvLoaded();

namespace libav_detail {
void AddUser();
void DropUser();
}  // namespace libav_detail

template <typename Table>
void LibAvHold<Table>::Retain() {
    if (table_) libav_detail::AddUser();
}
template <typename Table>
void LibAvHold<Table>::Release() {
    if (table_) libav_detail::DropUser();
    table_ = nullptr;
}

}  // namespace kl
