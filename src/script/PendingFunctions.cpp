// Numeric functions whose subsystems are not built yet: GetVariable finds
// them in their place of its order, and until their subsystems define them
// they are unknown functions.
#include "script/EngineInternal.h"

namespace kl {

namespace {
double Unknown(GameWindow& w, const std::string& op) {
    ScriptError(w, w.ScriptLocation, op, "Unknown integer function.");
    return 0;
}
}  // namespace

double GameWindow::PromptFunction(const std::string& op, const std::string&) { return Unknown(*this, op); }
double GameWindow::FileFunction(const std::string&, const std::string& op, const std::string&) {
    return Unknown(*this, op);
}

}  // namespace kl
