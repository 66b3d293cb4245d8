// A sprite: a small picture with an optional mask drawn over the card picture.
#pragma once

#include <memory>
#include <string>

#include "platform/Picture.h"

namespace kl {

struct KLSprite {
    PicturePtr MyPicture;
    int x = 0, y = 0;
    std::string Name;
    PicturePtr MyMask;
    bool TimeToDraw = false;
    PicturePtr Final;
    bool hidden = false;
    int xScale = 0, yscale = 0;
    bool XFlipped = false, YFlipped = false;
    int fade = 0;
    int xrepeat = 1, yrepeat = 1;

    std::shared_ptr<KLSprite> Clone() const;
    // Rebuilds Final from the fields. Throws SpriteEffectError on failure.
    void PreparePicture(int depth = 32);
};

}  // namespace kl
