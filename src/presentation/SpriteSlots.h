// The game's sprites: the library, Sprites[n] for n from 1 (0 is never
// used), loaded with the game, and the 100 slots GameSprites[1..100] of the
// sprites on the card, cloned from the library by the sprite commands
// (commands/SpriteCommands.cpp). Slots up to HighestSprite are drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kl {

struct KLSprite;

struct SpriteSlots {
    std::vector<std::shared_ptr<KLSprite>> Sprites = std::vector<std::shared_ptr<KLSprite>>(1);
    std::vector<std::shared_ptr<KLSprite>> GameSprites = std::vector<std::shared_ptr<KLSprite>>(1);
    int HighestSprite = 0;

    int SpriteCount() const { return int(Sprites.size()) - 1; }
    // The library's sprite of that name, letter case aside, its pictures
    // decoded; the lowest number when names repeat; none when there is none.
    std::shared_ptr<KLSprite> GetSprite(const std::string& name) const;
    // The same, its pictures maybe not decoded yet (KLSprite::Decode).
    std::shared_ptr<KLSprite> Find(const std::string& name) const;
};

}  // namespace kl
