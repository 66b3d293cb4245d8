/*
 * Mirrored and lightened copies are drawn onto a fresh white picture, so the source stays as it
 * was; only the inverts write into the picture they are given.
 */
#include "presentation/PictureEffects.h"

#include <algorithm>

namespace kl::GameMethods {

void MyInvert(Picture& pic, int x, int y, int w, int h) { pic.invertInside({x, y, w, h}); }
void MyInvert(Picture& pic, int x, int y, int w, int h, const Rect& limit) {
    pic.invertInside({x, y, w, h}, limit);
}

Picture wfxFlipHoriz(const Picture& pic) {
    Picture out(pic.width(), pic.height());
    out.drawMirrored(pic, true);
    return out;
}

Picture wfxFlipVert(const Picture& pic) {
    Picture out(pic.width(), pic.height());
    out.drawMirrored(pic, false);
    return out;
}

PicturePtr wfxLighten(const PicturePtr& pic, int amount) {
    if (amount == 0 || !pic) return pic;
    // T: pic on white, then amount / 255 transparent; R: T drawn over white.
    Picture t(pic->width(), pic->height());
    t.draw(*pic, 0, 0);
    // The clamp comes before the cast, which alone would wrap 256 to 0, fully opaque. Amount 51
    // turns black into grey 51.
    t.fillMask(uint8_t(std::clamp(amount, 0, 255)));
    auto r = std::make_shared<Picture>(pic->width(), pic->height());
    r->draw(t, 0, 0);
    return r;
}

}  // namespace kl::GameMethods
