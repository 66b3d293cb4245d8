// String functions whose subsystems are not built yet: they answer as an
// unknown function does. Each subsystem deletes its stand-in here as it
// defines the function in its own files.
#include "commands/StringFunctions.h"
#include "presentation/GameWindow.h"

namespace kl {

using StringFunctions::NotRecognised;

std::string GameWindow::SocketListenFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::PromptStringFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::FileReadLineFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::OpenFileFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::SaveFileFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::FileTypeFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::FileCreatorFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::SystemFolderFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::PreferencesFolderFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }
std::string GameWindow::FileReadFunction(const std::string& op, const std::string&) { return NotRecognised(*this, op); }

}  // namespace kl
