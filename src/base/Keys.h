// The keys that have names: the name the events file gives each, and the
// one-character text the core receives when it is pressed (the original
// platform's key characters: Chr(28) for left, Chr(3) for enter ...).
// Every other key reaches the core as the character it types.
#pragma once

#include <cctype>
#include <optional>
#include <string_view>

namespace kl::keys {

inline constexpr std::string_view Return = "\r";
inline constexpr std::string_view Enter = "\x03";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view Backspace = "\x08";
inline constexpr std::string_view Delete = "\x7f";
inline constexpr std::string_view Escape = "\x1b";
inline constexpr std::string_view Left = "\x1c";
inline constexpr std::string_view Right = "\x1d";
inline constexpr std::string_view Up = "\x1e";
inline constexpr std::string_view Down = "\x1f";
inline constexpr std::string_view Space = " ";

struct NamedKey {
    std::string_view name;  // as the events file writes it
    std::string_view text;  // what the core receives
};

inline constexpr NamedKey kNamed[] = {
    {"return", Return}, {"enter", Enter}, {"tab", Tab},   {"backspace", Backspace},
    {"delete", Delete}, {"escape", Escape}, {"left", Left}, {"right", Right},
    {"up", Up},         {"down", Down},     {"space", Space},
};

// The text of the key with this name (letter case ignored), if there is one.
inline std::optional<std::string_view> Named(std::string_view name) {
    for (const NamedKey& k : kNamed) {
        if (k.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == k.name[i];
        if (same) return k.text;
    }
    return std::nullopt;
}

// True for the keys that type a new line into a text field.
inline bool IsLineEnd(std::string_view text) { return text == Return || text == Enter; }

}  // namespace kl::keys
