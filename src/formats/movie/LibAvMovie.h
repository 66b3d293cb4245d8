// libavformat, libswscale and libswresample (with the few functions of
// libavcodec and libavutil that movies need beyond the sound decoders'),
// loaded the first time a movie or a QuickTime sound is opened, so that a
// start of the player and a game without movies never pay for them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <vector>

#include "formats/snd/LibAv.h"

namespace kl {

struct LibAvMovie {
    const LibAv* codec = nullptr;  // the decoders' functions
    // libavcodec
    decltype(&avcodec_parameters_to_context) parameters_to_context;
    decltype(&avcodec_flush_buffers) flush_buffers;
    decltype(&avcodec_get_name) get_name;
    decltype(&av_packet_unref) packet_unref;
    decltype(&av_packet_get_side_data) packet_get_side_data;
    decltype(&av_packet_new_side_data) packet_new_side_data;
    // libavformat
    decltype(&avformat_alloc_context) format_alloc_context;
    decltype(&avformat_open_input) open_input;
    decltype(&avformat_find_stream_info) find_stream_info;
    decltype(&avformat_close_input) close_input;
    decltype(&av_read_frame) read_frame;
    decltype(&av_seek_frame) seek_frame;
    decltype(&avio_alloc_context) io_alloc;
    decltype(&avio_context_free) io_free;
    // libavutil
    decltype(&av_malloc) malloc;
    decltype(&av_free) free;
    decltype(&av_strerror) strerror;
    decltype(&av_frame_move_ref) frame_move_ref;
    decltype(&av_log_set_callback) log_set_callback;
    decltype(&av_channel_layout_copy) channel_layout_copy;
    decltype(&av_channel_layout_uninit) channel_layout_uninit;
    decltype(&av_dict_set) dict_set;
    decltype(&av_dict_free) dict_free;
    // libswscale
    decltype(&sws_getCachedContext) scale_context;
    decltype(&sws_scale) scale;
    decltype(&sws_freeContext) scale_free;
    // libswresample
    decltype(&swr_alloc_set_opts2) resample_alloc;
    decltype(&swr_init) resample_init;
    decltype(&swr_convert) resample;
    decltype(&swr_free) resample_free;
};

// Loaded if need be (and held, LibAv.h); empty when a library is not
// installed (or lacks a function). Their messages go to the player's log
// (MediaLog.h), never to standard error.
LibAvHold<LibAvMovie> LoadLibAvMovie();

// Sends libavutil's messages (through any library that links it) to the log.
void RouteLibAvLog(void* library);

namespace libav_detail {
// Opens the libraries (appending each handle to opened) and finds the
// functions; false when one is missing. Called by LibAv.cpp's loader.
bool LoadMovieFunctions(LibAvMovie& av, std::vector<void*>& opened);
// The table with its user count raised, or nullptr.
const LibAvMovie* AcquireMovie();
}  // namespace libav_detail

}  // namespace kl
