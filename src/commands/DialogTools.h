// The player's modal alerts.
#pragma once

#include <exception>
#include <string>

namespace kl {

// A declaration is enough here because Game is only passed by reference.
struct Game;

namespace DialogTools {

// Note and Caution, with their Verbose forms, have no default for beep, so each caller must state
// it.
void Note(Game& g, const std::string& message, bool beep);
void NoteVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep);
void Caution(Game& g, const std::string& message, bool beep);
void CautionVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep);
// Here beep may be left out and is then true.
void Fatal(Game& g, const std::string& message, bool beep = true);
void FatalVerbose(Game& g, const std::string& message, const std::string& explanation, bool beep = true);
// Taking an exception_ptr lets a catch block pass std::current_exception() whatever the type
// thrown.
void ExceptionDialog(Game& g, const std::exception_ptr& fault, const std::string& where);
// Returns the caption of the button pressed.
std::string QuickMessageDialog(Game& g, int kind, const std::string& message,
                               const std::string& explanation, const std::string& action,
                               const std::string& cancel, const std::string& alternate, bool beep);

}  // namespace DialogTools
}  // namespace kl
