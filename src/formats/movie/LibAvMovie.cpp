/*
 * Fills the table of FFmpeg functions that movies use and sends the libraries' messages to the
 * player's log. LoadMovieFunctions opens five libraries by the major versions of the headers this
 * was built with and looks up each function by name. The table counts as loaded only when all of
 * them are found, and only then is the log callback set through it. RouteLibAvLog sets the same
 * callback through a library handle the caller already has.
 */
#include "formats/movie/LibAvMovie.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "formats/io/SharedLibrary.h"
#include "formats/movie/MediaLog.h"

namespace kl {

namespace {

// Two steps, because # does not expand its argument: the outer macro lets a version macro become
// its number before the inner one makes text of it.
#define KL_AVM_STR2(x) #x
#define KL_AVM_STR(x) KL_AVM_STR2(x)

// The libraries of the major versions these headers are of.
#if defined(_WIN32)
#define KL_AVM_NAME(base, major) base "-" KL_AVM_STR(major) ".dll"
#elif defined(__APPLE__)
#define KL_AVM_NAME(base, major) "lib" base "." KL_AVM_STR(major) ".dylib"
#else
// With a major version of 61, "avcodec" gives "libavcodec.so.61". The number matters because the
// layout of FFmpeg's structs may change from one major version to the next.
#define KL_AVM_NAME(base, major) "lib" base ".so." KL_AVM_STR(major)
#endif

// Lower levels are graver, so warnings and errors pass and the chattier levels are dropped. The
// level and the verbose switch are tested before any formatting; a message longer than the buffer
// is cut off.
void LogLine(void* avcl, int level, const char* fmt, va_list vl) {
    if (level > AV_LOG_WARNING || !MediaLogVerbose()) return;
    char line[1024];
    // libav hands its own format with its arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(line, sizeof line, fmt, vl);
#pragma GCC diagnostic pop
    // The part of the library that speaks ("mov", "h264") leads the line.
    const AVClass* cls = avcl ? *static_cast<const AVClass* const*>(avcl) : nullptr;
    std::string text = cls && cls->item_name ? std::string(cls->item_name(avcl)) + ": " + line : std::string(line);
    MediaLogLine(text);
}

}  // namespace

// Does nothing when the handle is null or the library does not give the function.
void RouteLibAvLog(void* avutil) {
    decltype(&av_log_set_callback) set = nullptr;
    if (avutil && FindSymbol(avutil, "av_log_set_callback", set)) set(LogLine);
}

namespace libav_detail {

bool LoadMovieFunctions(LibAvMovie& av, std::vector<void*>& opened) {
    void* c = OpenSharedLibrary(KL_AVM_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    void* f = OpenSharedLibrary(KL_AVM_NAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
    void* u = OpenSharedLibrary(KL_AVM_NAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    void* s = OpenSharedLibrary(KL_AVM_NAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    void* r = OpenSharedLibrary(KL_AVM_NAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
    // Handles are recorded before the functions are looked up, so that after a failure the caller
    // still has each library that did open and can close it.
    for (void* h : {c, f, u, s, r})
        if (h) opened.push_back(h);
    // The chain stops at the first function not found and leaves the later members unset, so a
    // table must not be used after false.
    const bool ok = c && f && u && s && r &&
         FindSymbol(c, "avcodec_parameters_to_context", av.parameters_to_context) &&
         FindSymbol(c, "avcodec_flush_buffers", av.flush_buffers) && FindSymbol(c, "avcodec_get_name", av.get_name) &&
         FindSymbol(c, "av_packet_unref", av.packet_unref) &&
         FindSymbol(c, "av_packet_get_side_data", av.packet_get_side_data) &&
         FindSymbol(c, "av_packet_new_side_data", av.packet_new_side_data) &&
         FindSymbol(f, "avformat_alloc_context", av.format_alloc_context) &&
         FindSymbol(f, "avformat_open_input", av.open_input) &&
         FindSymbol(f, "avformat_find_stream_info", av.find_stream_info) &&
         FindSymbol(f, "avformat_close_input", av.close_input) && FindSymbol(f, "av_read_frame", av.read_frame) &&
         FindSymbol(f, "av_seek_frame", av.seek_frame) &&
         FindSymbol(f, "avio_alloc_context", av.io_alloc) &&
         FindSymbol(f, "avio_context_free", av.io_free) && FindSymbol(u, "av_malloc", av.malloc) &&
         FindSymbol(u, "av_free", av.free) && FindSymbol(u, "av_strerror", av.strerror) && FindSymbol(u, "av_frame_move_ref", av.frame_move_ref) && FindSymbol(u, "av_log_set_callback", av.log_set_callback) &&
         FindSymbol(u, "av_channel_layout_copy", av.channel_layout_copy) &&
         FindSymbol(u, "av_channel_layout_uninit", av.channel_layout_uninit) &&
         FindSymbol(u, "av_dict_set", av.dict_set) && FindSymbol(u, "av_dict_free", av.dict_free) &&
         FindSymbol(s, "sws_getCachedContext", av.scale_context) &&
         FindSymbol(s, "sws_scale", av.scale) && FindSymbol(s, "sws_freeContext", av.scale_free) &&
         FindSymbol(r, "swr_alloc_set_opts2", av.resample_alloc) && FindSymbol(r, "swr_init", av.resample_init) &&
         FindSymbol(r, "swr_convert", av.resample) && FindSymbol(r, "swr_free", av.resample_free);
    if (ok) av.log_set_callback(LogLine);
    return ok;
}


}  // namespace libav_detail

// AcquireMovie has already raised the user count for this caller, which is why the result is
// adopted.
LibAvHold<LibAvMovie> LoadLibAvMovie() { return LibAvHold<LibAvMovie>::Adopt(libav_detail::AcquireMovie()); }

}  // namespace kl
