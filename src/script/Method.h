// A user method (ReturnType 0) or function (1 numeric, 2 string).
#pragma once

#include <string>

namespace kl {

class GameWindow;

struct KLMethod {
    std::string Script;
    int ReturnType = 0;
    std::string Name;
    std::string Parameters;

    void Run(GameWindow& w, const std::string& args);
    int RunInteger(GameWindow& w, const std::string& args);
    std::string RunString(GameWindow& w, const std::string& args);
};

}  // namespace kl
