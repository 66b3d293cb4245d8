// Sprite rendering. (Being built.)
#include "presentation/Sprite.h"

namespace kl {

std::shared_ptr<KLSprite> KLSprite::Clone() const { return std::make_shared<KLSprite>(*this); }
void KLSprite::PreparePicture(int) {}

}  // namespace kl
