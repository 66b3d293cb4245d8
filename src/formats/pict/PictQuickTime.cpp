// QuickTime-compressed images in pictures (CompressedQuickTime): the
// matrix, the matte and mask region, the image description and the image
// data, decoded by codec: JPEG through libjpeg, PNG through libpng, TIFF
// through libtiff, and uncompressed 'raw ' pixels read here.
#include <cmath>

#include "formats/jpeg/Jpeg.h"
#include "formats/pict/PictCanvas.h"
#include "formats/png/Png.h"
#include "formats/tiff/Tiff.h"

namespace kl::pict {

namespace {

// 'raw ' pixels: 8 bits (grey), 16 (5-5-5), 24 (RGB) or 32 (ARGB) a pixel,
// rows one after another.
Decoded<Picture> decodeRaw(std::string_view data, int w, int h, int depth) {
    const int bpp = depth == 16 ? 2 : depth == 24 ? 3 : depth == 32 ? 4 : depth == 8 || depth == 40 ? 1 : 0;
    if (bpp == 0) return Refuse("raw pixels of depth " + std::to_string(depth) + " are not supported");
    if (w <= 0 || h <= 0 || int64_t(w) * h > Picture::kMaxPixels) return Refuse("the raw image has no size we accept");
    const size_t minRow = size_t(w) * size_t(bpp);
    const size_t stride = std::max(minRow, data.size() / size_t(h));
    if (data.size() < stride * size_t(h - 1) + minRow) return Refuse("the raw image data is cut short");
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(data.data() + stride * size_t(y));
        for (int x = 0; x < w; ++x) {
            const uint8_t* q = row + size_t(x) * size_t(bpp);
            uint32_t v = 0;
            if (bpp == 1) v = uint32_t(q[0]) * 0x010101u;
            else if (bpp == 2) {
                const unsigned s = unsigned(q[0]) << 8 | q[1];
                auto five = [](unsigned c) { return (c << 3) | (c >> 2); };
                v = five((s >> 10) & 31) << 16 | five((s >> 5) & 31) << 8 | five(s & 31);
            } else if (bpp == 3) v = uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
            else v = uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
            p.setPixel(x, y, v);
        }
    }
    return p;
}

std::string fourcc(uint32_t c) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char((c >> (24 - 8 * i)) & 0xFF);
    return s;
}

}  // namespace

bool DrawQuickTime(ByteReader& r, Canvas& cv, std::string& why, Canvas::PixRect& dst) {
    std::string_view whole = r.longBlock("a QuickTime image");
    if (!r.ok()) return false;
    ByteReader q(whole, "the QuickTime image");
    q.skip(2);  // version
    // The matrix: a b u / c d v / tx ty w, Fixed except u, v, w.
    double m[9];
    for (double& e : m) e = int32_t(q.u32()) / 65536.0;
    const uint32_t matteSize = q.u32();
    q.skip(8);  // matteRect
    q.skip(2);  // mode
    const QdRect src = readRect(q);
    q.skip(4);  // accuracy
    const uint32_t maskSize = q.u32();
    q.skip(matteSize, "the matte");
    std::string_view maskRec = maskSize ? q.bytes(maskSize, "the mask region") : std::string_view{};
    // The image description.
    const size_t descStart = q.pos();
    const uint32_t idSize = q.u32();
    const uint32_t codec = q.u32();
    q.skip(4 + 2 + 2 + 2 + 2 + 4 + 4 + 4);
    const int w = q.u16(), h = q.u16();
    q.skip(8);
    const uint32_t dataSize = q.u32();
    q.skip(2 + 32);
    const int depth = q.s16();
    q.seek(descStart + idSize, "the image description");
    std::string_view data = q.bytes(std::min<size_t>(dataSize, q.remaining()), "the image data");
    if (!q.ok() || idSize < 86) {
        why = "the QuickTime image is damaged";
        return false;
    }
    Decoded<Picture> img = Refuse("");
    switch (codec) {
    case 0x6A706567: img = DecodeJpeg(data); break;  // 'jpeg'
    case 0x706E6720: img = DecodePng(data); break;   // 'png '
    case 0x74696666: img = DecodeTiff(data); break;  // 'tiff'
    case 0x72617720: img = decodeRaw(data, w, h, depth); break;  // 'raw '
    default: img = Refuse("QuickTime images of type '" + fourcc(codec) + "' are not supported");
    }
    if (!img) {
        why = img.error().text;
        return false;
    }
    // The source rectangle through the matrix gives the picture rectangle.
    const double sl = src.width() > 0 ? src.left : 0, st = src.height() > 0 ? src.top : 0;
    const double sr = src.width() > 0 ? src.right : img->width(), sb = src.height() > 0 ? src.bottom : img->height();
    const double l = sl * m[0] + st * m[3] + m[6], t = sl * m[1] + st * m[4] + m[7];
    const double rr = sr * m[0] + sb * m[3] + m[6], b = sr * m[1] + sb * m[4] + m[7];
    dst = {int64_t(std::floor(cv.mapX(std::min(l, rr)))), int64_t(std::floor(cv.mapY(std::min(t, b)))),
           int64_t(std::floor(cv.mapX(std::max(l, rr)))), int64_t(std::floor(cv.mapY(std::max(t, b))))};
    Coverage mask;
    bool masked = false;
    if (maskRec.size() >= 10) {
        ByteReader mr(maskRec, "the mask region");
        const unsigned n = mr.u16();
        masked = ReadRegion(mr, n, cv, mask);
    }
    cv.drawPicture(*img, dst, masked ? &mask : nullptr);
    return true;
}

}  // namespace kl::pict
