// Stand-ins for the text operations that Text.h is about to provide; removed
// when they land. Same names and meanings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/Text.h"

namespace kl {

int64_t Len(std::string_view s);
std::string Mid(std::string_view s, int64_t start);
std::string Mid(std::string_view s, int64_t start, int64_t length);
std::string Left(std::string_view s, int64_t n);
std::string Right(std::string_view s, int64_t n);
int64_t Asc(std::string_view s);
int64_t InStr(std::string_view s, std::string_view find);
int64_t InStr(int64_t start, std::string_view s, std::string_view find);
std::string NthField(std::string_view s, std::string_view sep, int64_t n);
int64_t CountFields(std::string_view s, std::string_view sep);
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::string Trim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Lowercase(std::string_view s);

}  // namespace kl
