// PNG through libpng's simplified interface, which does its own error
// recovery (no longjmp reaches our code) and reports a message instead.
#include "formats/png/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace kl {

namespace {

// Frees what libpng holds however we leave.
struct ImageGuard {
    // A reference, so the guard must be declared after the image and go first.
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

// libpng needs the struct zeroed, with its version set, before the first call; the zeroed state
// also lets the guard free an image that holds nothing.
png_image NewImage() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

std::string SizeText(uint64_t w, uint64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// The bytes without the chunks that describe the colour space (gAMA, cHRM,
// sRGB, iCCP): the picture keeps its stored values, as QuickDraw kept them
// (libpng would convert them to sRGB: a mid grey of 128 under gamma 1/1.8
// becomes 145). Damaged chunk lengths leave the bytes as they are, for
// libpng to refuse.
std::string_view StoredValues(std::string_view bytes, std::string& kept) {
    constexpr size_t kSignature = 8;
    auto u32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    auto colourSpace = [](std::string_view type) {
        return type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
    };
    bool any = false;
    for (size_t at = kSignature; at + 12 <= bytes.size();) {
        const uint64_t end = uint64_t(at) + 12 + u32(at);
        if (end > bytes.size()) return bytes;
        any = any || colourSpace(bytes.substr(at + 4, 4));
        at = size_t(end);
    }
    if (!any || bytes.size() < kSignature) return bytes;
    kept.assign(bytes.substr(0, kSignature));
    for (size_t at = kSignature; at + 12 <= bytes.size();) {
        const size_t end = at + 12 + u32(at);
        if (!colourSpace(bytes.substr(at + 4, 4))) kept.append(bytes.substr(at, end - at));
        at = end;
    }
    return kept;
}

}  // namespace

int64_t PngPixels(std::string_view bytes) {
    // The signature, then the IHDR chunk: its length, its type, the width
    // and the height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return 0;
    auto u32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    const int64_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0 || w > png::kMaxSide || h > png::kMaxSide || w * h > png::kMaxPixels) return 0;
    return w * h;
}

Decoded<Picture> DecodePng(std::string_view file) {
    std::string copy;
    const std::string_view bytes = StoredValues(file, copy);
    png_image image = NewImage();
    ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Refuse(std::string("not a PNG file that can be read: ") + image.message);
    // Only the header is read yet: refuse a size we would not make before
    // anything is allocated.
    if (image.width == 0 || image.height == 0) return Refuse("the PNG image is empty");
    if (image.width > uint32_t(png::kMaxSide) || image.height > uint32_t(png::kMaxSide) ||
        int64_t(image.width) * image.height > png::kMaxPixels)
        return Refuse("the PNG image is " + SizeText(image.width, image.height) + " pixels; a side may be at most " +
                      std::to_string(png::kMaxSide) + " and the whole at most " + std::to_string(png::kMaxPixels) +
                      " pixels");
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // 16-bit values are taken as sRGB too, not as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<uint8_t> rgba(size_t(PNG_IMAGE_SIZE(image)));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return Refuse(std::string("the PNG image is damaged: ") + image.message);

    Picture p(int(image.width), int(image.height));
    const size_t n = size_t(image.width) * image.height;
    uint32_t* px = p.pixels().data();
    for (size_t i = 0; i < n; ++i)
        px[i] = uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
    if (alpha) {
        uint8_t* mask = p.mask().data();
        for (size_t i = 0; i < n; ++i) mask[i] = uint8_t(255 - rgba[4 * i + 3]);
    }
    return p;
}

// Failures inside libpng also give an empty string, without a message.
std::string EncodePng(const Picture& p) {
    if (p.empty() || p.width() > png::kMaxSide || p.height() > png::kMaxSide) return {};
    const bool alpha = p.hasMask();
    const size_t channels = alpha ? 4 : 3, n = size_t(p.width()) * size_t(p.height());
    std::vector<uint8_t> rows(n * channels);
    const uint32_t* px = p.pixels().data();
    for (size_t i = 0; i < n; ++i) {
        uint8_t* o = &rows[i * channels];
        o[0] = uint8_t(px[i] >> 16);
        o[1] = uint8_t(px[i] >> 8);
        o[2] = uint8_t(px[i]);
        if (alpha) o[3] = uint8_t(255 - p.maskData()[i]);
    }

    png_image image = NewImage();
    image.width = png_uint_32(p.width());
    image.height = png_uint_32(p.height());
    // Must agree with channels above, since libpng works out the row length from it.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ImageGuard guard{image};
    // First the size the PNG needs, then the PNG itself.
    png_alloc_size_t size = 0;
    // With no output buffer libpng only reports the size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes it wrote, so the string is cut to that.
    out.resize(size);
    return out;
}

}  // namespace kl
