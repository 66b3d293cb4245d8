// Path helpers: plain string work on native UTF-8 paths, no system calls.
#pragma once

#include <optional>
#include <string>

namespace kl {

// The folder holding path (for a path ending in a separator, the folder
// above the one it names).
std::string ParentFolder(const std::string& path);
// name below folder (an absolute name stands for itself).
std::string ChildPath(const std::string& folder, const std::string& name);
// The last component of a path ("" for a path ending in a separator).
std::string FileName(const std::string& path);
// The path rule for a script's or a data file's path text: an absolute path
// names the file itself, any other text is taken relative to folder. Nothing
// when the text cannot be a path (empty, or holding a NUL byte).
std::optional<std::string> ItemPath(const std::string& folder, const std::string& text);
// True when path is folder itself or lies below it (both absolute and normalised).
bool IsWithin(const std::string& path, const std::string& folder);
// path made absolute (from folder when relative) with "." and ".." taken out
// by the text alone, and no separator at the end; nothing when the text
// cannot be a path or ".." climbs above the root.
std::optional<std::string> NormalPath(const std::string& folder, const std::string& text);

}  // namespace kl
