/*
 * Opens font files through FreeType and turns character codes into cached coverage bitmaps. Open
 * hands out one lasting face per path; setSize comes next, because the metrics and glyphs both
 * read the size last set on that face. A glyph is looked up, loaded, and rendered only when its
 * image is wanted. Nothing in here takes Lock() itself, so the caller holds it across the whole
 * sequence, and for as long as it reads a returned glyph.
 */
#include "formats/font/FontFace.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/font/FontLibraries.h"

namespace kl::fonts {

namespace {

// Started once, by the first caller; a failed start is remembered as nullptr and not tried again.
FT_Library library(const LibFreeType& ft) {
    static FT_Library lib = [&] {
        FT_Library l = nullptr;
        return ft.init(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

FT_Face ftFace(void* f) { return static_cast<FT_Face>(f); }

// FreeType measures in 64ths of a pixel: 96 is 1.5 pixels and rounds to 2.
int pixels(FT_Pos v) { return int(std::lround(double(v) / 64.0)); }

// A glyph cache this large is cleared rather than grown: a picture may ask
// for any number of sizes.
constexpr size_t kMaxGlyphs = 8192;

}  // namespace

std::mutex& FontFace::Lock() {
    static std::mutex m;
    return m;
}

FontFace* FontFace::Open(const std::string& path, bool symbolic) {
    static std::map<std::string, std::unique_ptr<FontFace>> open;
    if (auto it = open.find(path); it != open.end()) return it->second.get();
    const LibFreeType* ft = LoadFreeType();
    FT_Face face = nullptr;
    if (!ft || !library(*ft) || ft->newFace(library(*ft), path.c_str(), 0, &face) != 0) face = nullptr;
    if (face && symbolic) {
        // A symbol font's own encoding, as its bytes were meant.
        if (ft->selectCharmap(face, FT_ENCODING_ADOBE_CUSTOM) != 0 &&
            ft->selectCharmap(face, FT_ENCODING_MS_SYMBOL) != 0)
            ft->selectCharmap(face, FT_ENCODING_ADOBE_STANDARD);
    }
    // A failure leaves an empty slot under the path, so the file is not tried again during the
    // run.
    auto& slot = open[path];
    if (face) slot.reset(new FontFace(face, symbolic));
    return slot.get();
}

bool FontFace::setSize(int w, int h) {
    w = std::clamp(w, 1, kMaxPixels), h = std::clamp(h, 1, kMaxPixels);
    // w_ and h_ start at 0 and the clamped sizes are at least 1, so the first call always reaches
    // FreeType.
    if (w == w_ && h == h_) return true;
    const LibFreeType* ft = LoadFreeType();
    if (!ft || ft->setPixelSizes(ftFace(face_), FT_UInt(w), FT_UInt(h)) != 0) return false;
    w_ = w, h_ = h;
    return true;
}

int FontFace::ascent() const { return pixels(ftFace(face_)->size->metrics.ascender); }
// FreeType gives the descender as a negative number below the baseline, hence the change of sign.
int FontFace::descent() const { return std::max(0, -pixels(ftFace(face_)->size->metrics.descender)); }
int FontFace::leading() const {
    return std::max(0, pixels(ftFace(face_)->size->metrics.height) - ascent() - descent());
}

unsigned FontFace::index(char32_t code) const {
    const LibFreeType* ft = LoadFreeType();
    FT_Face f = ftFace(face_);
    unsigned i = ft->charIndex(f, code);
    if (i == 0 && symbolic_ && f->charmap && f->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        i = ft->charIndex(f, 0xF000 + code);
    return i;
}

bool FontFace::has(char32_t code) const { return index(code) != 0; }

const GlyphImage& FontFace::glyph(char32_t code, bool mono, bool slant, bool image) {
    // Clearing invalidates references returned earlier, so a caller must not keep one across
    // another call.
    if (glyphs_.size() > kMaxGlyphs) glyphs_.clear();
    GlyphImage& g = glyphs_[{w_, h_, code, mono, slant}];
    // An entry made for its advance alone is completed here later, when its image is asked for.
    if (g.drawn || (!image && g.advance > 0)) return g;
    const LibFreeType* ft = LoadFreeType();
    FT_Face f = ftFace(face_);
    FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};  // x += y / 4
    // The transform stays set on the face, so an upright glyph has to reset it explicitly.
    ft->setTransform(f, slant ? &shear : nullptr, nullptr);
    const FT_Int32 target = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (ft->loadGlyph(f, index(code), target) != 0) {
        g.drawn = true;  // nothing to draw, nothing to advance
        return g;
    }
    FT_GlyphSlot s = f->glyph;
    g.advance = std::max(0, pixels(s->advance.x));
    if (!image) return g;
    g.drawn = true;
    if (ft->renderGlyph(s, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& b = s->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = s->bitmap_left, g.top = s->bitmap_top, g.w = int(b.width), g.h = int(b.rows);
    g.alpha.assign(size_t(g.w) * size_t(g.h), 0);
    const int grays = b.num_grays > 1 ? b.num_grays - 1 : 255;
    for (int y = 0; y < g.h; ++y) {
        const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
        for (int x = 0; x < g.w; ++x) {
            // A mono row packs eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5
            // of byte 1. Gray levels are stretched to 0..255.
            const unsigned v = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255u
                                                                   : unsigned(row[x]) * 255u / unsigned(grays);
            g.alpha[size_t(y) * size_t(g.w) + size_t(x)] = uint8_t(v);
        }
    }
    return g;
}

}  // namespace kl::fonts
