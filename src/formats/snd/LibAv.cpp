#include "formats/snd/LibAv.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kl {

namespace {

#define KL_AV_STR2(x) #x
#define KL_AV_STR(x) KL_AV_STR2(x)

// The library of the headers' major version, whose symbols include those of
// libavutil (which it depends on).
#if defined(_WIN32)
void* OpenCodecLibrary() { return reinterpret_cast<void*>(::LoadLibraryA("avcodec-" KL_AV_STR(LIBAVCODEC_VERSION_MAJOR) ".dll")); }
void* Symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}
#else
void* OpenCodecLibrary() {
#if defined(__APPLE__)
    return ::dlopen("libavcodec." KL_AV_STR(LIBAVCODEC_VERSION_MAJOR) ".dylib", RTLD_NOW | RTLD_LOCAL);
#else
    return ::dlopen("libavcodec.so." KL_AV_STR(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
#endif
}
void* Symbol(void* library, const char* name) { return ::dlsym(library, name); }
#endif

template <typename F>
bool Find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(Symbol(library, name));
    return out != nullptr;
}

LibAv Load(bool& ok) {
    LibAv av{};
    ok = false;
    void* h = OpenCodecLibrary();
    if (!h) return av;
    ok = Find(h, "avcodec_find_decoder", av.find_decoder) && Find(h, "avcodec_alloc_context3", av.alloc_context3) &&
         Find(h, "avcodec_free_context", av.free_context) && Find(h, "avcodec_open2", av.open2) &&
         Find(h, "avcodec_send_packet", av.send_packet) && Find(h, "avcodec_receive_frame", av.receive_frame) &&
         Find(h, "av_packet_alloc", av.packet_alloc) && Find(h, "av_packet_free", av.packet_free) &&
         Find(h, "av_frame_alloc", av.frame_alloc) && Find(h, "av_frame_free", av.frame_free) &&
         Find(h, "av_frame_unref", av.frame_unref) && Find(h, "av_sample_fmt_is_planar", av.sample_fmt_is_planar) &&
         Find(h, "av_channel_layout_default", av.channel_layout_default);
    return av;  // the library stays loaded for the rest of the run
}

}  // namespace

const LibAv* LoadLibAv() {
    static bool ok = false;
    static const LibAv av = Load(ok);
    return ok ? &av : nullptr;
}

}  // namespace kl
