// Built-in string functions. (Being built.)
#include "presentation/GameWindow.h"

namespace kl {

std::string GameWindow::GetStringVariable(const std::string&) { return {}; }

}  // namespace kl
