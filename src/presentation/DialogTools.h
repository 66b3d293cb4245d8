// The player's modal alerts and its text-input prompt.
#pragma once

#include <exception>
#include <string>

namespace kl {

struct Game;
class Window;

namespace DialogTools {

void Note(Game& g, const std::string& message, bool beep);
void NoteVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep);
void Caution(Game& g, const std::string& message, bool beep);
void CautionVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep);
void Fatal(Game& g, const std::string& message, bool beep = true);
void FatalVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep = true);
void ExceptionDialog(Game& g, const std::exception_ptr& fault, const std::string& where);
// Returns the caption of the button pressed.
std::string QuickMessageDialog(Game& g, int kind, const std::string& message,
                               const std::string& explanation, const std::string& action,
                               const std::string& cancel, const std::string& alternate, bool beep);

// The input dialog: true with the typed text in result after OK; false after
// Cancel, result unchanged. maxLength 0 means no limit.
bool Prompt(Game& g, const std::string& message, const std::string& defaultText, const std::string& title,
            int maxLength, std::string& result, bool numbersOnly, Window& parent);
// The same titled "Question"; result is the empty text after a cancel.
bool Prompt(Game& g, const std::string& message, const std::string& defaultText, int maxLength,
            std::string& result, bool numbersOnly, Window& parent);

}  // namespace DialogTools
}  // namespace kl
