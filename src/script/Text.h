// String operations of the script language on UTF-8 text. Positions count
// characters from 1; equality ignores letter case (Unicode simple case folding).
#pragma once

#include <string>
#include <string_view>

namespace kl {

// Case-folded copy, used for equality and dictionary keys.
std::string Fold(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// a starts with prefix, ignoring case (compared on as many characters as prefix has).
bool StartsWithNoCase(std::string_view a, std::string_view prefix);

}  // namespace kl
