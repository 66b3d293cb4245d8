// libavcodec, loaded the first time a compressed sound is decoded: linked
// directly it brings some eighty libraries into every start of the player
// (video encoders and their own dependencies), for a few rare sound formats.
#pragma once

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

// The library of the major versions these headers are of, loaded once;
// nullptr when it is not installed (or lacks a function).
const LibAv* LoadLibAv();

}  // namespace kl
