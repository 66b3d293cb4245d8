// Small helpers of the presentation tests: solid pictures, sprites, and the
// picture area as the window shows it.
#pragma once

#include <memory>

#include "graphics/Picture.h"
#include "presentation/Sprite.h"
#include "support/TestGame.h"

namespace kl::test {

inline PicturePtr Solid(int w, int h, Color c) {
    auto p = std::make_shared<Picture>(w, h);
    p->fillAll(c);
    return p;
}

// A picture whose pixel (x, y) is (x, y, 7): every pixel tells where it came from.
inline PicturePtr Gradient(int w, int h) {
    auto p = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->setPixel(x, y, toRgb({uint8_t(x), uint8_t(y), 7}));
    return p;
}

// A grey mask picture of one level.
inline PicturePtr MaskOf(int w, int h, uint8_t level) { return Solid(w, h, {level, level, level}); }

// The picture area of the window surface (window position (5, 5)).
inline Picture PictureArea(GameWindow& w) {
    Picture out(w.PictureWidth, w.PictureHeight);
    out.copyRect(w.win.surface(), {5, 5, w.PictureWidth, w.PictureHeight}, 0, 0);
    return out;
}

// A rendered sprite in slot i, shown at (x, y).
inline std::shared_ptr<KLSprite> PutSprite(TestGame& g, int slot, PicturePtr pic, int x, int y,
                                           PicturePtr mask = nullptr) {
    auto s = std::make_shared<KLSprite>();
    s->MyPicture = std::move(pic);
    s->MyMask = std::move(mask);
    s->xScale = s->yscale = 100;
    s->x = x;
    s->y = y;
    s->TimeToDraw = true;
    s->PreparePicture(g.game);
    g.w().sprites.GameSprites.at(size_t(slot)) = s;
    g.w().sprites.HighestSprite = std::max(g.w().sprites.HighestSprite, slot);
    return s;
}

}  // namespace kl::test
