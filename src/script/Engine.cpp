// The script engine. (Being built.)
#include "presentation/GameWindow.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "script/VariableStores.h"

namespace kl {

Variant GameWindow::ExecuteScript(const std::string&, const std::string&) { return {}; }
std::string GameWindow::ProcessString(const std::string&) { return {}; }
double GameWindow::Math(const std::string& e) { return Val(e); }
double GameWindow::GetVariable(const std::string& op) { return Val(op); }
void GameWindow::SetVariable(const std::string& name, double value) { vars->numvars.Set(name, value); }
void GameWindow::SetStringVariable(const std::string& name, const std::string& value) {
    vars->strvars.Set(name, value);
}

void KLMethod::Run(GameWindow&, const std::string&) {}
int KLMethod::RunInteger(GameWindow&, const std::string&) { return 0; }
std::string KLMethod::RunString(GameWindow&, const std::string&) { return {}; }

}  // namespace kl
