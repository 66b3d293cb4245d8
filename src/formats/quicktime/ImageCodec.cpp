#include "formats/quicktime/ImageCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "formats/io/ByteReader.h"
#include "formats/jpeg/Jpeg.h"
#include "formats/movie/LibAvMovie.h"
#include "formats/png/Png.h"
#include "formats/tiff/Tiff.h"

namespace kl {

namespace {

constexpr uint32_t Tag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

// The codecs libavcodec decodes for QuickTime's image types (as the QuickTime
// demuxer names them). `ownPalette`: the codec's pixels index the
// description's colour table rather than a palette of their own.
struct LibAvCodec {
    uint32_t fourcc;
    AVCodecID id;
    bool ownPalette;
};
constexpr LibAvCodec kCodecs[] = {
    {Tag("raw "), AV_CODEC_ID_RAWVIDEO, true},  {Tag("rle "), AV_CODEC_ID_QTRLE, true},
    {Tag("rpza"), AV_CODEC_ID_RPZA, false},     {Tag("smc "), AV_CODEC_ID_SMC, true},
    {Tag("cvid"), AV_CODEC_ID_CINEPAK, true},   {Tag("WRLE"), AV_CODEC_ID_BMP, false},
    {Tag("8BPS"), AV_CODEC_ID_8BPS, true},      {Tag("qdrw"), AV_CODEC_ID_QDRAW, false},
    {Tag("SVQ1"), AV_CODEC_ID_SVQ1, false},     {Tag("SVQ3"), AV_CODEC_ID_SVQ3, false},
    {Tag("gif "), AV_CODEC_ID_GIF, false},      {Tag("tga "), AV_CODEC_ID_TARGA, false},
    {Tag("jpeg"), AV_CODEC_ID_MJPEG, false},    {Tag("png "), AV_CODEC_ID_PNG, false},
    {Tag("tiff"), AV_CODEC_ID_TIFF, false},     {Tag("mjpa"), AV_CODEC_ID_MJPEG, false},    {Tag("mjpb"), AV_CODEC_ID_MJPEGB, false},
    {Tag("dmb1"), AV_CODEC_ID_MJPEG, false},    {Tag("avc1"), AV_CODEC_ID_H264, false},
    {Tag("hvc1"), AV_CODEC_ID_HEVC, false},     {Tag("hev1"), AV_CODEC_ID_HEVC, false},
    {Tag("mp4v"), AV_CODEC_ID_MPEG4, false},    {Tag("h263"), AV_CODEC_ID_H263, false},
    {Tag("ap4h"), AV_CODEC_ID_PRORES, false},   {Tag("apch"), AV_CODEC_ID_PRORES, false},
    {Tag("apcn"), AV_CODEC_ID_PRORES, false},   {Tag("apcs"), AV_CODEC_ID_PRORES, false},
    {Tag("apco"), AV_CODEC_ID_PRORES, false},   {Tag("icod"), AV_CODEC_ID_AIC, false},
    {Tag("yuv2"), AV_CODEC_ID_RAWVIDEO, false}, {Tag("2vuy"), AV_CODEC_ID_RAWVIDEO, false},
    {Tag("yuvs"), AV_CODEC_ID_RAWVIDEO, false}, {Tag("v210"), AV_CODEC_ID_V210, false},
    {Tag("r210"), AV_CODEC_ID_R210, false},     {Tag("b16g"), AV_CODEC_ID_RAWVIDEO, false},
    {Tag("b48r"), AV_CODEC_ID_RAWVIDEO, false}, {Tag("b64a"), AV_CODEC_ID_RAWVIDEO, false},
};

using Palette = std::array<uint32_t, 256>;  // 0xFFRRGGBB, as libavcodec keeps one

// The Mac OS standard colour tables: 1, 2, 4 and 8 bits, and the grey
// ramps from white to black of the grey depths (33 to 40).
Palette standardPalette(int depth) {
    Palette p{};
    p.fill(0xFF000000u);
    const int bits = depth & 31;
    const int n = 1 << std::clamp(bits, 1, 8);
    auto rgb = [](unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; };
    if (depth > 32) {
        for (int i = 0; i < n; ++i) {
            const unsigned v = unsigned(255 - i * 255 / (n - 1));
            p[size_t(i)] = rgb(v, v, v);
        }
    } else if (bits == 1) {
        p[0] = rgb(255, 255, 255);
    } else if (bits == 2) {
        p = {rgb(255, 255, 255), rgb(0xAC, 0xAC, 0xAC), rgb(0x55, 0x55, 0x55), rgb(0, 0, 0)};
    } else if (bits == 4) {
        constexpr uint32_t c[16] = {0xFFFFFF, 0xFCF305, 0xFF6402, 0xDD0806, 0xF20884, 0x4600A5, 0x0000D4, 0x02ABEA,
                                    0x1FB714, 0x006411, 0x562C05, 0x90713A, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        for (int i = 0; i < 16; ++i) p[size_t(i)] = 0xFF000000u | c[i];
    } else {
        // The 6 x 6 x 6 cube from white (black left out), then ramps of red,
        // green, blue and grey without the cube's levels, then black.
        constexpr unsigned cube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
        constexpr unsigned ramp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
        size_t i = 0;
        for (unsigned r : cube)
            for (unsigned g : cube)
                for (unsigned b : cube)
                    if (i < 215) p[i++] = rgb(r, g, b);
        for (unsigned v : ramp) p[i++] = rgb(v, 0, 0);
        for (unsigned v : ramp) p[i++] = rgb(0, v, 0);
        for (unsigned v : ramp) p[i++] = rgb(0, 0, v);
        for (unsigned v : ramp) p[i++] = rgb(v, v, v);
        p[i] = rgb(0, 0, 0);
    }
    return p;
}

// The colour table that follows a description whose table id is 0, or the
// standard one of its depth.
Palette paletteOf(std::string_view description, int depth, int clutId) {
    Palette p = standardPalette(depth);
    if (clutId != 0 || depth > 32 || description.size() < 86 + 8) return p;
    ByteReader r(description.substr(86), "the colour table");
    r.skip(4 + 2);  // seed, flags
    const unsigned count = r.u16() + 1u;
    for (unsigned j = 0; j < count && j < 256 && r.remaining() >= 8; ++j) {
        r.skip(2);  // value
        const unsigned red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
        p[j] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    return p;
}

// The payload of the description's extension atom of that type.
std::string_view extension(std::string_view description, uint32_t type) {
    ByteReader r(description.substr(std::min<size_t>(86, description.size())), "an extension");
    while (r.remaining() >= 8) {
        const uint32_t size = r.u32(), t = r.u32();
        if (size < 8 || size - 8 > r.remaining()) break;
        std::string_view body = r.bytes(size - 8);
        if (t == type) return body;
    }
    return {};
}

struct Released {
    const LibAv* av;
    const LibAvMovie* mv;
    AVCodecContext* ctx = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    ~Released() {
        if (sws) mv->scale_free(sws);
        if (frame) av->frame_free(&frame);
        if (pkt) av->packet_free(&pkt);
        if (ctx) av->free_context(&ctx);
    }
};

Decoded<Picture> decodeWithLibAv(const LibAvCodec& c, std::string_view description, std::string_view data, int w,
                                 int h, int depth, int clutId, int64_t maxPixels) {
    const std::string name = "'" + CodecName(c.fourcc) + "'";
    const LibAvHold<LibAvMovie> held = LoadLibAvMovie();  // outlives g below
    const LibAvMovie* mv = held.get();
    const LibAv* av = mv ? mv->codec : nullptr;
    if (!av || !mv) return Refuse("QuickTime images of type " + name + " need FFmpeg's libraries, which are not installed");
    const AVCodec* codec = av->find_decoder(c.id);
    if (!codec) return Refuse("this FFmpeg has no decoder for QuickTime images of type " + name);
    if (w <= 0 || h <= 0 || int64_t(w) * h > maxPixels)
        return Refuse("the " + name + " image is " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels, more than the picture can hold");
    if (data.empty()) return Refuse("the " + name + " image has no data");
    Released g{av, mv};
    g.ctx = av->alloc_context3(codec);
    if (!g.ctx) return Refuse("FFmpeg cannot decode the " + name + " image");
    g.ctx->width = w, g.ctx->height = h;
    // The raw decoder knows the grey depths (33 to 40) by their bits alone;
    // the grey table is the palette's.
    g.ctx->bits_per_coded_sample = c.id == AV_CODEC_ID_RAWVIDEO && depth > 32 ? depth & 31 : depth;
    // As a QuickTime demuxer gives it (the raw decoder finds its layout by it).
    g.ctx->codec_tag = uint32_t(c.fourcc >> 24) | (c.fourcc >> 8 & 0xFF00u) | (c.fourcc << 8 & 0xFF0000u) |
                       (c.fourcc << 24);
    g.ctx->max_pixels = maxPixels;
    g.ctx->thread_count = 1;
    // The decoder's set-up data: the avcC or hvcC atom, or the whole
    // description (where SVQ3 finds its SEQH).
    std::string_view extra = c.id == AV_CODEC_ID_H264   ? extension(description, Tag("avcC"))
                             : c.id == AV_CODEC_ID_HEVC ? extension(description, Tag("hvcC"))
                             : c.id == AV_CODEC_ID_SVQ3 ? description.substr(std::min<size_t>(86, description.size()))
                                                        : std::string_view{};
    if (!extra.empty()) {
        g.ctx->extradata = static_cast<uint8_t*>(mv->malloc(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!g.ctx->extradata) return Refuse("FFmpeg cannot decode the " + name + " image");
        std::memcpy(g.ctx->extradata, extra.data(), extra.size());
        std::memset(g.ctx->extradata + extra.size(), 0, AV_INPUT_BUFFER_PADDING_SIZE);
        g.ctx->extradata_size = int(extra.size());
    }
    if (av->open2(g.ctx, codec, nullptr) < 0) return Refuse("FFmpeg cannot decode the " + name + " image");
    g.pkt = av->packet_alloc();
    g.frame = av->frame_alloc();
    if (!g.pkt || !g.frame) throw std::bad_alloc();
    // Not reference-counted: the decoder copies it into a padded buffer.
    g.pkt->data = reinterpret_cast<uint8_t*>(const_cast<char*>(data.data()));
    g.pkt->size = int(std::min<size_t>(data.size(), INT32_MAX / 2));
    g.pkt->flags = AV_PKT_FLAG_KEY;
    int got = av->send_packet(g.ctx, g.pkt);
    if (got >= 0) {
        got = av->receive_frame(g.ctx, g.frame);
        if (got == AVERROR(EAGAIN) && av->send_packet(g.ctx, nullptr) >= 0) got = av->receive_frame(g.ctx, g.frame);
    }
    AVFrame* f = g.frame;
    if (got < 0 || f->width <= 0 || f->height <= 0 || int64_t(f->width) * f->height > maxPixels)
        return Refuse("the " + name + " image is damaged");
    if (f->format == AV_PIX_FMT_PAL8 && c.ownPalette && f->data[1]) {
        const Palette pal = paletteOf(description, depth, clutId);
        std::memcpy(f->data[1], pal.data(), sizeof pal);
    }
    // As the movies convert their frames (formats/movie/MovieFile).
    g.sws = mv->scale_context(nullptr, f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                              AV_PIX_FMT_RGB32, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!g.sws) return Refuse("the pixels of the " + name + " image cannot be converted");
    Picture p(f->width, f->height, Picture::Unwritten{});
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(p.pixels().data()), nullptr, nullptr, nullptr};
    int stride[4] = {f->width * 4, 0, 0, 0};
    if (mv->scale(g.sws, f->data, f->linesize, 0, f->height, dst, stride) <= 0)
        return Refuse("the pixels of the " + name + " image cannot be converted");
    // The alpha of the pixels becomes the mask, when there is any.
    bool alpha = false;
    for (uint32_t px : p.pixels()) alpha = alpha || px < 0xFF000000u;
    if (alpha) {
        uint8_t* m = p.mask().data();
        for (uint32_t px : p.pixels()) *m++ = uint8_t(255 - (px >> 24));
    }
    for (uint32_t& px : p.pixels()) px &= 0xFFFFFFu;
    return p;
}

}  // namespace

std::string CodecName(uint32_t fourcc) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char((fourcc >> (24 - 8 * i)) & 0xFF);
    return s;
}

Decoded<Picture> DecodeQuickTimeImage(std::string_view description, std::string_view data, int64_t maxPixels) {
    ByteReader q(description, "the image description");
    q.skip(4);
    const uint32_t codec = q.u32();
    q.skip(4 + 2 + 2 + 2 + 2 + 4 + 4 + 4);
    const int w = q.u16(), h = q.u16();
    q.skip(4 + 4 + 4 + 2 + 32);
    const int depth = q.s16(), clutId = q.s16();
    if (!q.ok()) return Refuse("the image description is cut short");
    // 'WRLE' holds a Windows bitmap file, or bare rows of Microsoft RLE.
    if (codec == Tag("WRLE") && !data.starts_with("BM")) {
        static constexpr LibAvCodec msrle{Tag("WRLE"), AV_CODEC_ID_MSRLE, true};
        return decodeWithLibAv(msrle, description, data, w, h, depth, clutId, maxPixels);
    }
    for (const LibAvCodec& c : kCodecs) {
        if (c.fourcc != codec) continue;
        Decoded<Picture> p = decodeWithLibAv(c, description, data, w, h, depth, clutId, maxPixels);
        if (p) return p;
        // Without FFmpeg, or where it fails, the image libraries of the
        // player's own formats may still read these three.
        Decoded<Picture> again = codec == Tag("jpeg")   ? DecodeJpeg(data)
                                 : codec == Tag("png ") ? DecodePng(data)
                                 : codec == Tag("tiff") ? DecodeTiff(data)
                                                        : Decoded<Picture>(p);
        return again ? again : p;
    }
    return Refuse("QuickTime images of type '" + CodecName(codec) + "' are not supported");
}

}  // namespace kl
