// The game's sounds: Sounds[n] for n from 1 (0 is never used), loaded with
// the game, and the sound last played, which STOPSOUND without a name
// stops. Playing them is media/'s (media/Sounds.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kl {

struct KLSound;

struct SoundSlots {
    std::vector<std::shared_ptr<KLSound>> Sounds = std::vector<std::shared_ptr<KLSound>>(1);
    std::shared_ptr<KLSound> LastSound;

    int SoundCount() const { return int(Sounds.size()) - 1; }
    // The sound of that name, letter case aside; none when the game has none.
    std::shared_ptr<KLSound> GetSound(const std::string& name) const;
};

}  // namespace kl
