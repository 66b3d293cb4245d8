// Pictures and sounds of the data file to and from the files of a game
// source: PICT data and PNG, sound resources and WAV. The conversions toward
// the source give nothing when the stored bytes would not come back exactly,
// so that the caller can keep the stored bytes as they are instead.
#pragma once

#include <optional>
#include <string>

namespace kl::source {

// Card pictures.
std::optional<std::string> PictToPng(const std::string& pict);
std::string PngToPict(const std::string& png);  // throws std::runtime_error

// Sprites: a PNG whose alpha is the mask (mask grey = 255 - alpha).
struct SpriteData {
    std::string picture, mask;  // PICT data; mask empty when the PNG has no alpha
};
std::optional<std::string> SpriteToPng(const std::string& picture, const std::string& mask);
SpriteData PngToSprite(const std::string& png);  // throws std::runtime_error

// Classic sound resources.
std::optional<std::string> SndToWav(const std::string& snd);
std::string WavToSnd(const std::string& wav);  // throws std::runtime_error

}  // namespace kl::source
