// A classic QuickTime movie whose movie resource stayed in the resource fork:
// on other systems that fork survives as an AppleDouble file beside the
// movie ("._NAME", or "__MACOSX/._NAME" from a zip). These read the fork out
// of the AppleDouble file, its 'moov' resource out of the fork, and make one
// movie of the data fork and that resource.
#pragma once

#include <string>
#include <string_view>

#include "formats/io/DecodeError.h"

namespace kl {

// The resource fork kept in an AppleDouble (or AppleSingle) file.
Decoded<std::string_view> AppleDoubleResourceFork(std::string_view file);

// The first resource of type `type` in a resource fork (its data).
Decoded<std::string_view> ForkResource(std::string_view fork, std::string_view type);

// True when the bytes, read as a chain of QuickTime atoms from the start,
// hold a top-level 'moov' atom (a movie that needs no resource fork).
bool HasMovieAtom(std::string_view movie);

// The movie atom of a 'moov' resource, rewritten to stand before the data
// fork: every chunk offset grows by the atom's own size. A movie made of
// this atom followed by the data fork plays as the classic movie did.
Decoded<std::string> MovieAtomBeforeData(std::string_view moovResource);

// The two places where an AppleDouble file of the file at path may lie.
std::string AppleDoublePath(const std::string& path);
std::string MacOsxAppleDoublePath(const std::string& path);

}  // namespace kl
