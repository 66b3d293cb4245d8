// The drawing of the picture area written the plain way, pixel by pixel
// from the rules, for the tests to hold the optimised routines against.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/Picture.h"

namespace kl::test {

// src drawn at (x, y) into dst, each pixel blended by src's mask level,
// only inside clip.
inline void ReferenceDraw(Picture& dst, const Picture& src, int x, int y, const Rect& clip) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const int64_t dx = int64_t(x) + sx, dy = int64_t(y) + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
            if (dx < clip.left || dy < clip.top || dx >= int64_t(clip.left) + clip.width ||
                dy >= int64_t(clip.top) + clip.height)
                continue;
            const int m = src.maskAt(sx, sy);
            const uint32_t d = dst.pixel(int(dx), int(dy)), s = src.pixel(sx, sy);
            uint32_t out = 0;
            for (int shift : {16, 8, 0}) {
                const int dc = int(d >> shift) & 255, sc = int(s >> shift) & 255;
                const int v = (dc * m + sc * (255 - m) + 127) / 255;
                out |= uint32_t(v) << shift;
            }
            dst.setPixel(int(dx), int(dy), out);
        }
}

// The strict inside of r inverted.
inline void ReferenceInvert(Picture& pic, const Rect& r) {
    for (int y = r.top + 1; y < r.top + r.height; ++y)
        for (int x = r.left + 1; x < r.left + r.width; ++x)
            if (x >= 0 && y >= 0 && x < pic.width() && y < pic.height()) {
                const Color c = pic.color(x, y);
                pic.setPixel(x, y, toRgb({uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b)}));
            }
}

}  // namespace kl::test
