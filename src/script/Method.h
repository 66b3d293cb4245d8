// A user method (ReturnType 0) or function (1 numeric, 2 string).
#pragma once

#include <string>

namespace kl {

namespace script {
class Engine;
}

struct KLMethod {
    std::string Script;
    int ReturnType = 0;
    std::string Name;
    std::string Parameters;

    void Run(script::Engine& e, const std::string& args);
    int RunInteger(script::Engine& e, const std::string& args);
    std::string RunString(script::Engine& e, const std::string& args);
};

}  // namespace kl
