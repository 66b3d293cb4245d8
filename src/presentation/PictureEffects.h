// The picture effects of the sprite renderer and the pressed click area.
// Pictures of the player are always 32 bits per pixel, so the colour depth
// the original passed along is not a parameter here.
#pragma once

#include "graphics/Picture.h"

namespace kl::GameMethods {

// Inverts the colours of the strict inside of the rectangle (x, y, w, h):
// columns x + 1 to x + w - 1 and rows y + 1 to y + h - 1.
void MyInvert(Picture& pic, int x, int y, int w, int h);
// The same, writing only the pixels inside limit.
void MyInvert(Picture& pic, int x, int y, int w, int h, const Rect& limit);
// A new picture of pic's size holding pic mirrored left-right (top-bottom),
// drawn through pic's mask onto white. The result has no mask.
Picture wfxFlipHoriz(const Picture& pic);
Picture wfxFlipVert(const Picture& pic);
// pic lightened toward white by amount / 255 (pic drawn through its mask
// first). amount 0 gives pic itself.
PicturePtr wfxLighten(const PicturePtr& pic, int amount);

}  // namespace kl::GameMethods
