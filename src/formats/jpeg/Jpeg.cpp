// libjpeg reports errors through a callback that must not return: it
// longjmps back here, before any C++ object with a destructor is made
// between setjmp and the decoding.
#include "formats/jpeg/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kl {

namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings are not shown

// Decodes into rgb (3 bytes a pixel); returns the error text or nullptr.
const char* decode(std::string_view bytes, std::vector<uint8_t>& rgb, unsigned& w, unsigned& h, ErrorMgr& err) {
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return err.message;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 16384 ||
        cinfo.image_height > 16384 || int64_t(cinfo.image_width) * cinfo.image_height > Picture::kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return "the JPEG image is empty or larger than a picture may be";
    }
    // Every 8 x 8 block of a component takes at least a bit, so a byte holds
    // at most 512 pixels; a header that claims far more belongs to cut-off
    // data that would only be decoded as grey at great cost.
    if (int64_t(cinfo.image_width) * cinfo.image_height > (int64_t(1) << 20) + int64_t(bytes.size()) * 1024) {
        jpeg_destroy_decompress(&cinfo);
        return "it claims more pixels than its data can hold";
    }
    jpeg_start_decompress(&cinfo);
    w = cinfo.output_width, h = cinfo.output_height;
    rgb.assign(size_t(w) * h * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &rgb[size_t(cinfo.output_scanline) * w * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
}

}  // namespace

Decoded<Picture> DecodeJpeg(std::string_view bytes) {
    std::vector<uint8_t> rgb;
    unsigned w = 0, h = 0;
    ErrorMgr err{};
    if (const char* why = decode(bytes, rgb, w, h, err)) return Refuse(std::string("the JPEG image cannot be read: ") + why);
    Picture p{int(w), int(h)};
    for (size_t i = 0; i < size_t(w) * h; ++i)
        p.pixels()[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return p;
}

}  // namespace kl
