// Window events and event scripts. (Being built.)
#include "presentation/GameWindow.h"

namespace kl {

bool GameWindow::onMouseDown(int, int) { return false; }
void GameWindow::onMouseDrag(int, int) {}
void GameWindow::onMouseUp(int, int) {}
void GameWindow::onMouseMove(int, int) {}
void GameWindow::onMouseEnter() {}
void GameWindow::onMouseExit() {}
bool GameWindow::onKeyDown(const std::string&) { return false; }
void GameWindow::onMoved() {}
void GameWindow::onClose() {}
void GameWindow::onButtonAction(int) {}
bool GameWindow::onFieldKeyDown(const std::string&) { return false; }
void GameWindow::onFieldTextChange() {}
void GameWindow::onFieldSelChange() {}
void GameWindow::onPaint() {}

}  // namespace kl
