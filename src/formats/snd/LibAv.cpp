#include "formats/snd/LibAv.h"

#include "formats/io/SharedLibrary.h"
#include "formats/movie/LibAvMovie.h"

namespace kl {

namespace {

#define KL_AV_STR2(x) #x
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

LibAv Load(bool& ok) {
    LibAv av{};
    void* h = OpenSharedLibrary(kCodecLibrary);
    ok = h && FindSymbol(h, "avcodec_find_decoder", av.find_decoder) &&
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
    return av;
}

}  // namespace

const LibAv* LoadLibAv() {
    static bool ok = false;
    static const LibAv av = Load(ok);
    return ok ? &av : nullptr;
}

}  // namespace kl
