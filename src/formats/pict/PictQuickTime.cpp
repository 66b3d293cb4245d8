// QuickTime-compressed images in pictures (CompressedQuickTime): the
// matrix, the matte and mask region, the image description and the image
// data, decoded by its codec (formats/quicktime/ImageCodec).
#include <algorithm>
#include <cmath>

#include "formats/pict/PictCanvas.h"
#include "formats/quicktime/ImageCodec.h"

namespace kl::pict {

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
    // The graphics mode: only the alpha modes draw through the image's alpha.
    const unsigned mode = q.u16();
    const QdRect src = readRect(q);
    q.skip(4);  // accuracy
    const uint32_t maskSize = q.u32();
    q.skip(matteSize, "the matte");
    std::string_view maskRec = maskSize ? q.bytes(maskSize, "the mask region") : std::string_view{};
    // The image description.
    const size_t descStart = q.pos();
    const uint32_t idSize = q.u32();
    q.skip(4 + 4 + 2 + 2 + 2 + 2 + 4 + 4 + 4 + 2 + 2 + 8);
    const uint32_t dataSize = q.u32();
    q.seek(descStart, "the image description");
    std::string_view description = q.bytes(idSize, "the image description");
    std::string_view data = q.bytes(std::min<size_t>(dataSize, q.remaining()), "the image data");
    if (!q.ok() || idSize < 86) {
        why = "the QuickTime image is damaged";
        return false;
    }
    // An image may be finer than the picture, not without bound.
    const int64_t most = std::min<int64_t>(Picture::kMaxPixels, cv.budgetLeft() / 4);
    Decoded<Picture> img = DecodeQuickTimeImage(description, data, most);
    if (img) {
        cv.spend(int64_t(img->width()) * img->height());
        if (mode < 0x100 || mode > 0x103) img->dropMask();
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
