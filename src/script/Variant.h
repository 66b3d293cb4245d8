// The result of a script run: empty, a number or a text.
#pragma once

#include <string>
#include <variant>

namespace kl {

using Variant = std::variant<std::monostate, double, std::string>;

inline bool IsEmpty(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace kl
