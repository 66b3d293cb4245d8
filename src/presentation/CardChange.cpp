// Opening the window and changing cards. (Being built.)
#include "presentation/GameWindow.h"

namespace kl {

void GameWindow::Open() {}
std::shared_ptr<KLCard> GameWindow::CurrentCard() const {
    return card >= 1 && size_t(card) < Cards.size() ? Cards[size_t(card)] : nullptr;
}
void GameWindow::ChangeCard(int n) { card = n; }
void GameWindow::MakeNewScrap() {}

}  // namespace kl
