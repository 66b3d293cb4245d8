// Image files through QImage.
#include <QBuffer>
#include <QImage>

#include "formats/png/ImageFile.h"

namespace kl {

// Turns image bytes into a Picture, or nothing when Qt cannot read them. The mask is only written
// when the source has an alpha channel.
std::optional<Picture> DecodeImageFile(std::string_view bytes) {
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) return std::nullopt;
    const bool alpha = img.hasAlphaChannel();
    img = img.convertToFormat(QImage::Format_ARGB32);
    Picture p(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            p.setPixel(x, y, row[x] & 0xFFFFFFu);
            // The mask is inverted alpha: opaque 255 is stored as 0, fully transparent 0 as 255.
            // The index is widened before multiplying so that it cannot overflow an int.
            if (alpha) p.mask()[size_t(y) * p.width() + x] = uint8_t(255 - qAlpha(row[x]));
        }
    }
    return p;
}

// The reverse of DecodeImageFile: mask 0 becomes alpha 255. Without a mask the RGB32 format is
// used, in which Qt ignores the top byte.
std::string EncodePng(const Picture& p) {
    QImage img(p.width(), p.height(), p.hasMask() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < p.width(); ++x)
            row[x] = (uint32_t(255 - p.maskAt(x, y)) << 24) | p.pixel(x, y);
    }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::string(out.constData(), size_t(out.size()));
}

}  // namespace kl
