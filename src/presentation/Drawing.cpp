// Card drawing: button layout, frames, the composed picture area. (Being built.)
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"

namespace kl {

void GameWindow::FixButtons(int) {}
void GameWindow::DrawBoxes() {}
void GameWindow::DrawPicture() {}
void GameWindow::Paint() {
    DrawBoxes();
    DrawPicture();
}
std::shared_ptr<KLSprite> GameWindow::GetSprite(const std::string&) const { return nullptr; }

}  // namespace kl
