// A font file opened with FreeType, and its glyphs drawn as QuickDraw drew
// text: one bit a pixel at the sizes of the classic bitmap fonts, with
// integral advances and no kerning.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace kl::fonts {

// One glyph's image: `alpha` holds w x h coverage values (0 to 255, rows
// top down); its top-left pixel lies `left` right of the pen and `top`
// above the baseline.
struct GlyphImage {
    int left = 0, top = 0, w = 0, h = 0;
    int advance = 0;  // whole pixels
    bool drawn = false;  // false: only the advance is known yet
    std::vector<uint8_t> alpha;
};

class FontFace {
public:
    // The face of the file, opened once and kept for the run; nullptr when
    // FreeType is missing or cannot read the file. A symbolic face takes its
    // codes as bytes of the font's own encoding, any other takes Unicode.
    // Calls into any face are made while holding Lock().
    static FontFace* Open(const std::string& path, bool symbolic);
    static std::mutex& Lock();

    // The em size in pixels, across and down (1 to kMaxPixels each).
    static constexpr int kMaxPixels = 1000;
    bool setSize(int w, int h);
    // Of the size set: pixels above and below the baseline, and between lines.
    int ascent() const;
    int descent() const;
    int leading() const;

    // Whether the font has a glyph for the code.
    bool has(char32_t code) const;
    // The glyph of the code (the font's missing-glyph shape when it has
    // none), its image only when `image` is set. `mono`: one bit a pixel;
    // `slant`: sheared to the right by a quarter of its height, for an
    // italic the font lacks. Kept for the next texts of this size.
    const GlyphImage& glyph(char32_t code, bool mono, bool slant, bool image);

private:
    explicit FontFace(void* face, bool symbolic) : face_(face), symbolic_(symbolic) {}
    unsigned index(char32_t code) const;

    void* face_;  // FT_Face
    bool symbolic_;
    int w_ = 0, h_ = 0;
    // size across, size down, code, mono, slant
    std::map<std::tuple<int, int, char32_t, bool, bool>, GlyphImage> glyphs_;
};

}  // namespace kl::fonts
