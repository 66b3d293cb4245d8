// libtiff reads through client procedures over our bytes; its warnings and
// errors are collected instead of printed.
#include "formats/tiff/Tiff.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/tiff/LibTiff.h"

namespace kl {

namespace {

// The state behind one open image: the read and seek procedures move pos, and onError fills error.
// libtiff holds only a pointer to it, so it must outlive the TIFF handle.
struct Source {
    std::string_view bytes;
    toff_t pos = 0;
    std::string error;
};

tsize_t readProc(thandle_t h, tdata_t buf, tsize_t n) {
    auto* s = static_cast<Source*>(h);
    // A seek may leave pos past the end; testing that first keeps the subtraction below from
    // wrapping.
    if (s->pos >= s->bytes.size() || n <= 0) return 0;
    const size_t k = std::min<size_t>(size_t(n), s->bytes.size() - s->pos);
    std::memcpy(buf, s->bytes.data() + s->pos, k);
    s->pos += k;
    return tsize_t(k);
}
tsize_t writeProc(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seekProc(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Source*>(h);
    toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->bytes.size() : 0;
    // toff_t is unsigned, so a backward offset works by wrapping: pos 10 with an offset of -4
    // gives 6.
    s->pos = base + off;
    return s->pos;
}
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return static_cast<Source*>(h)->bytes.size(); }
// Returning 0 reports that no mapping is available, so libtiff goes through readProc instead.
int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* s = static_cast<Source*>(user);
    // Only the first error is kept, cut to 255 characters; later ones don't overwrite it.
    if (s && s->error.empty()) {
        char buf[256];
        // libtiff hands its own format with its arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::vsnprintf(buf, sizeof buf, fmt, ap);
#pragma GCC diagnostic pop
        s->error = buf;
    }
    // A nonzero result keeps libtiff from also calling its global handler, which would print the
    // message.
    return 1;
}
int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

Decoded<Picture> DecodeTiff(std::string_view bytes) {
    const LibTiff* lib = LoadLibTiff();
    if (!lib) return Refuse("the TIFF image cannot be read: libtiff is not installed");
    Source src{bytes, 0, {}};
    TIFFOpenOptions* opts = lib->openOptionsAlloc();
    lib->setErrorHandler(opts, onError, &src);
    lib->setWarningHandler(opts, onWarning, &src);
    // Four bytes per pixel: room for the RGBA raster of the largest picture accepted below.
    lib->setMaxSingleMemAlloc(opts, tmsize_t(Picture::kMaxPixels) * 4);
    TIFF* tif = lib->clientOpenExt("image", "rm", &src, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                  unmapProc, opts);
    // The options are needed only during the open call, so they are freed before its result is
    // tested.
    lib->openOptionsFree(opts);
    if (!tif) return Refuse("the TIFF image cannot be read: " + (src.error.empty() ? std::string("no TIFF header") : src.error));
    // Starting from zero makes an absent size tag fail the check below.
    uint32_t w = 0, h = 0;
    lib->getField(tif, TIFFTAG_IMAGEWIDTH, &w);
    lib->getField(tif, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || int64_t(w) * h > Picture::kMaxPixels) {
        lib->close(tif);
        return Refuse("the TIFF image is empty or larger than a picture may be");
    }
    // Allocated only after the size check, so the header can't demand more than kMaxPixels
    // entries.
    std::vector<uint32_t> raster(size_t(w) * h);
    const int ok = lib->readRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    lib->close(tif);
    if (!ok) return Refuse("the TIFF image cannot be read: " + src.error);
    Picture p{int(w), int(h)};
    bool alpha = false;
    for (size_t i = 0; i < raster.size(); ++i) {
        const uint32_t v = raster[i];
        // libtiff packs red in the lowest byte, while the picture wants it highest: 0xFF332211
        // becomes 0x112233.
        p.pixels()[i] = TIFFGetR(v) << 16 | TIFFGetG(v) << 8 | TIFFGetB(v);
        alpha = alpha || TIFFGetA(v) != 255;
    }
    // The mask is touched only if some pixel isn't fully opaque; alpha 255 becomes 0 and alpha 0
    // becomes 255.
    if (alpha)
        for (size_t i = 0; i < raster.size(); ++i) p.mask()[i] = uint8_t(255 - TIFFGetA(raster[i]));
    return p;
}

}  // namespace kl
