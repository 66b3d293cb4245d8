// The style runs of a styled text: where each run starts and how it looks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"

namespace kl {

struct StyleRun {
    enum Bits : uint8_t {
        Bold = 0x01, Italic = 0x02, Underline = 0x04, Outline = 0x08,
        Shadow = 0x10, Condensed = 0x20, Extended = 0x40,
    };
    uint32_t offset = 0;      // first character of the run (byte offset in the stored text)
    int lineHeight = 0;
    int ascent = 0;
    int fontFamily = 0;       // Mac font family number
    uint8_t style = 0;        // Bits
    int size = 12;            // points
    uint16_t red = 0, green = 0, blue = 0;  // 16-bit colour components
    bool operator==(const StyleRun&) const = default;
    Color color() const { return {uint8_t(red >> 8), uint8_t(green >> 8), uint8_t(blue >> 8)}; }
};

using StyleRuns = std::vector<StyleRun>;

}  // namespace kl
