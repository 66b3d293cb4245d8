// Sounds and the movie player. (Being built.)
#include "media/Sound.h"
#include "presentation/GameWindow.h"
#include "script/Text.h"

namespace kl {

std::shared_ptr<KLSound> GameWindow::GetSound(const std::string& name) const {
    for (size_t i = 1; i < Sounds.size(); ++i)
        if (Sounds[i] && EqualsNoCase(Sounds[i]->name, name)) return Sounds[i];
    return nullptr;
}
void GameWindow::PlaySound(const std::string&, bool) {}
void GameWindow::LoopSound(const std::shared_ptr<KLSound>&) {}
void GameWindow::PollMovies() {}
void GameWindow::StopMovie() {}

}  // namespace kl
