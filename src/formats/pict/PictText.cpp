// The text of a picture (LongText, DHText, DVText, DHDVText), drawn as
// QuickDraw drew it: in the font family of the number or of the FontName
// opcode (through the table of formats/font/MacFonts), the size, the face
// and the text mode. Every byte is a Mac OS Roman character (a symbol
// font's own code); a line end starts a new line below and is not drawn.
// Up to the largest classic bitmap size (24 pixels) glyphs are one bit a
// pixel, as the bitmap fonts were; larger ones are smoothed.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "formats/font/FontFace.h"
#include "formats/font/MacFonts.h"
#include "formats/pict/PictCanvas.h"
#include "formats/text/Utf8.h"

namespace kl::pict {

namespace {

enum Face { Bold = 1, Italic = 2, Underline = 4, Outline = 8, Shadow = 16, Condense = 32, Extend = 64 };

constexpr int kLargestBitmapSize = 24;

// The file for the state's family and face: the FontName given for the
// number, else the number's family.
std::optional<fonts::FontChoice> chooseFont(const Canvas::State& st, bool bold, bool italic) {
    if (auto named = st.fontNames.find(st.txFont); named != st.fontNames.end()) {
        const std::string name = utf8::FromMacRoman(named->second);
        if (const fonts::MacFamily* f = fonts::FamilyByName(name)) return fonts::ChooseFont(*f, bold, italic);
        if (auto c = fonts::ChooseFontByName(name, bold, italic)) return c;
    }
    return fonts::ChooseFont(fonts::FamilyByNumber(st.txFont), bold, italic);
}

// A glyph placed on the picture: the pen's pixel and the baseline's.
struct Placed {
    fonts::FontFace* face;
    char32_t code;
    int x, y;
};

// Grows `c` by r pixels in every direction (a square brush), into a new coverage of the same box.
Coverage dilate(const Coverage& c, int r, int dx, int dy) {
    Coverage out = c;
    std::fill(out.on.begin(), out.on.end(), 0);
    for (int y = c.y0; y < c.y0 + c.h; ++y)
        for (int x = c.x0; x < c.x0 + c.w; ++x) {
            if (c.at(x, y) < 128) continue;
            for (int yy = std::max(c.y0, y - r); yy <= std::min(c.y0 + c.h - 1, y + r + dy); ++yy)
                for (int xx = std::max(c.x0, x - r); xx <= std::min(c.x0 + c.w - 1, x + r + dx); ++xx)
                    out.at(xx, yy) = 255;
        }
    return out;
}

std::atomic<size_t> withoutGlyph{0};

}  // namespace

size_t TextCharactersWithoutGlyph() { return withoutGlyph.load(); }
void NoteCharacterWithoutGlyph() { ++withoutGlyph; }

int DrawText(Canvas& cv, int x, int y, std::string_view text) {
    auto& st = cv.st;
    const int face = st.txFace;
    auto choice = chooseFont(st, face & Bold, face & Italic);
    std::unique_lock lock(fonts::FontFace::Lock());
    fonts::FontFace* font = choice ? fonts::FontFace::Open(choice->path, choice->symbolic) : nullptr;
    // Characters the family lacks come from the application font.
    auto spare = fonts::ChooseFont(fonts::FamilyByNumber(1), face & Bold, face & Italic);
    fonts::FontFace* fallback = spare ? fonts::FontFace::Open(spare->path, false) : nullptr;
    const double size = (st.txSize > 0 ? st.txSize : 12);
    const int w = int(std::lround(std::clamp(size * cv.scaleX() * st.ratioX, 1.0, double(fonts::FontFace::kMaxPixels))));
    const int h = int(std::lround(std::clamp(size * cv.scaleY() * st.ratioY, 1.0, double(fonts::FontFace::kMaxPixels))));
    if (!font || !font->setSize(w, h) || (fallback && !fallback->setSize(w, h))) {
        lock.unlock();
        return DrawBuiltInText(cv, x, y, text);
    }
    const bool mono = h <= kLargestBitmapSize;
    // The width of QuickDraw's one-pixel style strokes, grown with the size
    // beyond the bitmap sizes.
    const int u = mono ? 1 : int(std::lround(h / double(kLargestBitmapSize)));
    const bool makeBold = choice->makeBold, slant = choice->makeItalic;
    const int extra = (makeBold ? u : 0) + (face & Outline ? u : 0) + (face & Shadow ? 2 * u : 0) -
                      (face & Condense ? u : 0) + (face & Extend ? u : 0);
    const int ascent = font->ascent(), descent = font->descent();
    const int lineHeight = std::max(1, ascent + descent + font->leading());

    // Lay the glyphs out: advances only.
    const int64_t ox = int64_t(std::floor(cv.mapX(x))), oy = int64_t(std::floor(cv.mapY(y)));
    std::vector<Placed> glyphs;
    struct Line { int64_t y, left, right; };
    std::vector<Line> lines{{oy, ox, ox}};
    int64_t pen = ox;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            pen = ox;
            const int64_t ny = lines.back().y + lineHeight;
            lines.push_back({ny, ox, ox});
            continue;
        }
        char32_t code = choice->symbolic ? char32_t(b) : utf8::FromMacRoman(b);
        if (code == '\t') code = ' ';
        if (code < 0x20) continue;  // other control characters have no glyph
        fonts::FontFace* f = font;
        if (!font->has(code) && fallback && fallback->has(code)) f = fallback;
        if (!f->has(code)) NoteCharacterWithoutGlyph();
        const fonts::GlyphImage& g = f->glyph(code, mono, slant, false);
        glyphs.push_back({f, code, int(std::clamp<int64_t>(pen, INT32_MIN / 2, INT32_MAX / 2)),
                          int(std::clamp<int64_t>(lines.back().y, INT32_MIN / 2, INT32_MAX / 2))});
        pen += std::max(0, g.advance + extra);
        lines.back().right = pen;
    }

    // The box of everything the text may touch, glyphs hanging out of their
    // cells included.
    const int margin = h + 4 * u + 2;
    int64_t right = ox;
    for (const Line& l : lines) right = std::max(right, l.right);
    Coverage cov = cv.cover(ox - margin, oy - ascent - margin, right + margin,
                            lines.back().y + descent + margin);
    if (cov.empty()) return int(std::lround((pen - ox) / cv.scaleX()));
    cv.spend(int64_t(cov.w) * cov.h);
    for (const Placed& p : glyphs) {
        if (cv.exhausted()) break;
        if (p.x > cov.x0 + cov.w || p.x + 2 * margin < cov.x0 || p.y - margin > cov.y0 + cov.h ||
            p.y + margin < cov.y0)
            continue;
        const fonts::GlyphImage& g = p.face->glyph(p.code, mono, slant, true);
        cv.spend(int64_t(g.w) * g.h + 16);
        for (int gy = 0; gy < g.h; ++gy) {
            const int py = p.y - g.top + gy;
            if (py < cov.y0 || py >= cov.y0 + cov.h) continue;
            for (int gx = 0; gx < g.w; ++gx) {
                const uint8_t a = g.alpha[size_t(gy) * size_t(g.w) + size_t(gx)];
                if (!a) continue;
                // A bold the file lacks: each stroke smeared to the right.
                for (int s = 0; s <= (makeBold ? u : 0); ++s) {
                    const int px = p.x + g.left + gx + s;
                    if (px >= cov.x0 && px < cov.x0 + cov.w) cov.at(px, py) = std::max(cov.at(px, py), a);
                }
            }
        }
    }
    if (face & (Outline | Shadow)) {
        // The glyphs' outline (and a shadow below and to the right), hollow.
        Coverage ring = dilate(cov, u, face & Shadow ? u : 0, face & Shadow ? u : 0);
        for (size_t i = 0; i < ring.on.size(); ++i)
            if (cov.on[i] >= 128) ring.on[i] = 0;
        cov = std::move(ring);
    }
    if (face & Underline)
        for (const Line& l : lines)
            for (int64_t yy = l.y + 1; yy <= l.y + u; ++yy)
                for (int64_t xx = l.left; xx < l.right; ++xx)
                    if (xx >= cov.x0 && xx < cov.x0 + cov.w && yy >= cov.y0 && yy < cov.y0 + cov.h)
                        cov.at(int(xx), int(yy)) = 255;

    // The cells of the characters, for the modes that paint them.
    auto cells = [&] {
        Coverage c = cov;
        std::fill(c.on.begin(), c.on.end(), 0);
        for (const Line& l : lines)
            for (int64_t yy = std::max<int64_t>(l.y - ascent, c.y0); yy < std::min<int64_t>(l.y + descent, c.y0 + c.h); ++yy)
                for (int64_t xx = std::max<int64_t>(l.left, c.x0); xx < std::min<int64_t>(l.right, c.x0 + c.w); ++xx)
                    c.at(int(xx), int(yy)) = 255;
        return c;
    };
    auto binary = [](Coverage c) {
        for (uint8_t& v : c.on) v = v >= 128 ? 1 : 0;
        return c;
    };
    const int mode = st.txMode & ~64;
    if (mode >= 16) {
        cv.paint(binary(cov), Pattern::Solid(true), mode);
    } else {
        const bool inverse = mode & 4;
        Coverage ink = cov;
        if (inverse) {
            // The not- modes draw the cells around the glyphs.
            const Coverage box = cells();
            for (size_t i = 0; i < ink.on.size(); ++i) ink.on[i] = box.on[i] && cov.on[i] < 128 ? 255 : 0;
        }
        switch (mode & 3) {
        case 0:
            cv.blend(cells(), inverse ? st.fg : st.bk);
            cv.blend(cov, inverse ? st.bk : st.fg);
            break;
        case 1: cv.blend(ink, st.fg); break;
        case 2: cv.invert(binary(ink)); break;
        default: cv.blend(ink, st.bk); break;
        }
    }
    return int(std::lround((pen - ox) / cv.scaleX()));
}

}  // namespace kl::pict
