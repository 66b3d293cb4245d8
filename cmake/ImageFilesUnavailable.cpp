// Image files in a build without Qt while no PNG codec is in src/formats/png:
// nothing decodes and nothing is encoded, so a screenshot reports that it
// cannot be written instead of the program failing to link.
#include "formats/png/ImageFile.h"

namespace kl {

std::optional<Picture> DecodeImageFile(std::string_view) { return std::nullopt; }
std::string EncodePng(const Picture&) { return {}; }

}  // namespace kl
