/*
 * Turns a ";"-separated list of kinds into a filter over paths: the list is read once, and the
 * returned function then tests a path by its name first and by its stored type code second.
 */
#include "files/FileKinds.h"

#include <algorithm>
#include <cctype>

#include "files/FileCodes.h"

namespace kl {

namespace {

bool EqualsAscii(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "text" matches "TEXT" but not "texts".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::function<bool(const std::string&)> ShownFiles(FileCodes& codes, std::string_view kinds) {
    bool text = false;
    while (true) {
        size_t semi = kinds.find(';');
        std::string_view kind = TrimBlanks(kinds.substr(0, semi));
        if (EqualsAscii(kind, "special/any")) return {};
        if (EqualsAscii(kind, "text")) text = true;
        if (semi == std::string_view::npos) break;
        kinds.remove_prefix(semi + 1);
    }
    if (!text) return {};
    // The function keeps a reference to codes, so the FileCodes object has to outlive it.
    return [&codes](const std::string& path) {
        std::string_view name(path);
        if (name.size() >= 4 && EqualsAscii(name.substr(name.size() - 4), ".txt")) return true;
        return codes.Type({path, "", false}) == "TEXT";
    };
}

}  // namespace kl
