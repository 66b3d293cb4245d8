// An item of the game's own menu: its text, command key and script.
#pragma once

#include <string>

namespace kl {

struct KLGameMenuItem {
    std::string text;
    std::string commandKey;
    std::string script;
};

}  // namespace kl
