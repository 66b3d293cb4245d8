// The file kinds a game names for the open dialog: "text" lists files of
// type TEXT or named *.txt, "special/any" every file. Several kinds are
// separated by ";" and letter case does not matter. Names the player does
// not know are passed over; when no known kind is left every file is listed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kl {

class FileCodes;

// The files the dialog lists; empty when it lists every file.
std::function<bool(const std::string& path)> ShownFiles(FileCodes& codes, std::string_view kinds);

}  // namespace kl
