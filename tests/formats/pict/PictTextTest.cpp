// The text of pictures, drawn with the font files of the family table and
// compared pixel by pixel with the same text rasterised here, straight with
// FreeType from the pinned files: one bit a pixel, whole-pixel advances, no
// kerning, as QuickDraw drew the classic sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "formats/pict/PictWriter.h"
#include "formats/font/MacFonts.h"
#include "formats/pict/Pict.h"

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using Ops = std::function<void(PictWriter&, ByteWriter&)>;

enum { Bold = 1, Italic = 2, Underline = 4, Outline = 8, Shadow = 16, Condense = 32, Extend = 64 };

constexpr int kW = 160, kH = 60, kX = 4, kY = 30;  // the frame and where the text starts

Picture play(const Ops& ops) {
    PictWriter pw({0, 0, kH, kW});
    ops(pw, pw.data());
    auto pic = DecodePict(pw.finish());
    EXPECT_TRUE(pic) << (pic ? "" : pic.error().text);
    return pic ? *pic : Picture();
}

// Font, size and face, then LongText at (kX, kY).
Ops text(int font, int size, int face, const std::string& s, int mode = 1) {
    return [=](PictWriter& p, ByteWriter& d) {
        p.opcode(0x03), d.u16(unsigned(font));
        p.opcode(0x0D), d.u16(unsigned(size));
        p.opcode(0x04), d.u8(unsigned(face));
        p.opcode(0x05), d.u16(unsigned(mode));
        p.opcode(0x28), d.s16(kY), d.s16(kX), d.u8(unsigned(s.size())), d.bytes(s);
    };
}

// The path of a pinned file, or a failure that says which package lacks it.
std::string pinned(const char* family, const char* file) {
    const std::string path = fonts::FindFontFile(family, file);
    if (path.empty())
        ADD_FAILURE() << "the font file " << file << " (" << family
                      << ") is not installed: install fonts-urw-base35 and fonts-dejavu-core "
                         "(scripts/install-deps.sh)";
    return path;
}

// The Mac Roman characters the cases use.
char32_t unicodeOf(unsigned char c) {
    static const std::map<unsigned char, char32_t> high = {
        {0x80, 0xC4}, {0x8E, 0xE9}, {0x90, 0xEA}, {0x9A, 0xF6}, {0x9F, 0xFC}, {0xA5, 0x2022}, {0xA7, 0xDF},
        {0xAE, 0xC6}, {0xD2, 0x201C}, {0xD3, 0x201D}};
    return c < 0x80 ? c : high.at(c);
}

// The text drawn in black on white from the file, one line per CR: the
// characters of `s`, or `chars` when given (a symbol font's).
Picture reference(const std::string& path, int size, const std::string& s, const std::u32string& chars = {}) {
    Picture p(kW, kH);
    p.fillAll({255, 255, 255});
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, path.c_str(), 0, &face)) {
        ADD_FAILURE() << "FreeType cannot open " << path;
        return p;
    }
    FT_Set_Pixel_Sizes(face, FT_UInt(size), FT_UInt(size));
    std::u32string text = chars;
    if (text.empty())
        for (unsigned char c : s) text += c == '\r' ? U'\r' : unicodeOf(c);
    int pen = kX, base = kY;
    for (char32_t c : text) {
        if (c == '\r') {
            pen = kX, base += int((face->size->metrics.height + 32) >> 6);
            continue;
        }
        if (FT_Load_Char(face, c, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; ++y)
            for (unsigned x = 0; x < g->bitmap.width; ++x)
                if (g->bitmap.buffer[int(y) * g->bitmap.pitch + int(x >> 3)] & (0x80 >> (x & 7)))
                    p.setPixel(pen + g->bitmap_left + int(x), base - g->bitmap_top + int(y), 0);
        pen += int((g->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return p;
}

// Where the two pictures differ first, or "" when they are the same.
std::string firstDifference(const Picture& a, const Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "the sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) +
                       " instead of " + std::to_string(b.pixel(x, y));
    return "";
}

TEST(PictTextTest, EveryFileOfTheFamilyTableIsInstalled) {
    for (const fonts::MacFamily& f : fonts::MacFamilies())
        for (const char* file : f.files)
            if (file) pinned(f.family, file);
}

TEST(PictTextTest, FamiliesSizesAndFacesDrawAsTheirFontFiles) {
    struct Case {
        const char* what;
        int font, size, face;
        std::string bytes;
        const char* family;
        const char* file;
        std::u32string chars = {};  // what a symbol font's bytes are
    };
    const Case cases[] = {
        {"Helvetica 12", 21, 12, 0, "Hello, world", "Nimbus Sans", "NimbusSans-Regular.otf"},
        {"Times 18 bold", 20, 18, Bold, "Temp\x90te", "Nimbus Roman", "NimbusRoman-Bold.otf"},
        {"Courier 10 italic", 22, 10, Italic, "Gr\x9A\xA7" "e", "Nimbus Mono PS", "NimbusMonoPS-Italic.otf"},
        {"Geneva 9", 3, 9, 0, "\xA5 Men\x9F \xD2" "ok\xD3", "DejaVu Sans", "DejaVuSans.ttf"},
        {"the application font", 1, 12, 0, "\x80pfel", "DejaVu Sans", "DejaVuSans.ttf"},
        {"a family the table lacks", 7, 12, 0, "Athens", "DejaVu Sans", "DejaVuSans.ttf"},
        {"New York 14", 2, 14, 0, "Caf\x8E", "DejaVu Serif", "DejaVuSerif.ttf"},
        {"Monaco 24 bold", 4, 24, Bold, "mono", "DejaVu Sans Mono", "DejaVuSansMono-Bold.ttf"},
        {"Chicago 12", 0, 12, 0, "Chicago", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
        {"Palatino 12 bold italic", 16, 12, Bold | Italic, "\xAEsop", "P052", "P052-BoldItalic.otf"},
        {"Avant Garde 12", 33, 12, 0, "Avant", "URW Gothic", "URWGothic-Book.otf"},
        {"two lines; the line end is not drawn", 21, 12, 0, "one\rtwo", "Nimbus Sans", "NimbusSans-Regular.otf"},
        {"Symbol: its bytes are Greek", 23, 14, 0, "abgpD", "Standard Symbols PS", "StandardSymbolsPS.t1",
         U"\u03B1\u03B2\u03B3\u03C0\u0394"},
    };
    for (const Case& c : cases) {
        const std::string path = pinned(c.family, c.file);
        if (path.empty()) continue;
        const Picture got = play(text(c.font, c.size, c.face, c.bytes));
        EXPECT_EQ(firstDifference(got, reference(path, c.size, c.bytes, c.chars)), "") << c.what;
    }
}

int inked(const Picture& p) {
    int n = 0;
    for (uint32_t v : p.pixels()) n += v != 0xFFFFFF;
    return n;
}

int rightmost(const Picture& p) {
    int r = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixel(x, y) != 0xFFFFFF) r = std::max(r, x);
    return r;
}

TEST(PictTextTest, StyleFacesChangeTheGlyphsAsQuickDrawDid) {
    const Picture plain = play(text(21, 12, 0, "HIHI"));
    ASSERT_GT(inked(plain), 20);

    const Picture under = play(text(21, 12, Underline, "HIHI"));
    for (int x = kX; x < rightmost(plain); ++x) EXPECT_EQ(under.pixel(x, kY + 1), 0u) << "underline at " << x;
    for (int x = 0; x < kW; ++x) EXPECT_EQ(plain.pixel(x, kY + 1), 0xFFFFFFu);

    // Outline: a ring around each glyph, the glyph itself left white;
    // shadow: the ring and a shadow below and to the right of it.
    const Picture outline = play(text(21, 12, Outline, "H")), shadow = play(text(21, 12, Shadow, "H"));
    int ring = 0, beyond = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (plain.pixel(x, y) == 0) {
                EXPECT_EQ(outline.pixel(x, y), 0xFFFFFFu) << "outline is hollow at " << x << "," << y;
            }
            ring += outline.pixel(x, y) == 0;
            if (outline.pixel(x, y) == 0) {
                EXPECT_EQ(shadow.pixel(x, y), 0u) << "shadow keeps the outline";
            }
            beyond += shadow.pixel(x, y) == 0 && outline.pixel(x, y) != 0;
        }
    EXPECT_GT(ring, inked(play(text(21, 12, 0, "H"))));
    EXPECT_GT(beyond, 10);

    // Condense and extend take one pixel from, or give one to, each advance.
    EXPECT_EQ(rightmost(plain) - rightmost(play(text(21, 12, Condense, "HIHI"))), 3);
    EXPECT_EQ(rightmost(play(text(21, 12, Extend, "HIHI"))) - rightmost(plain), 3);

    // Chicago's file has no bold: each stroke is smeared one pixel right.
    const Picture chicago = play(text(0, 12, 0, "II")), bold = play(text(0, 12, Bold, "II"));
    EXPECT_EQ(rightmost(bold) - rightmost(chicago), 2);  // one more pixel an advance, and the smear
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x + 1 < kW; ++x)
            if (chicago.pixel(x, y) == 0 && x < rightmost(chicago) - 8) {
                EXPECT_EQ(bold.pixel(x + 1, y), 0u);
            }
}

TEST(PictTextTest, TextModesPaintGlyphsAndCells) {
    auto onBlack = [](int mode) {
        return play([=](PictWriter& p, ByteWriter& d) {
            p.opcode(0x1B), d.u16(0), d.u16(0xFFFF), d.u16(0);  // a green background colour
            p.opcode(0x31), d.s16(0), d.s16(0), d.s16(kH), d.s16(kW / 2);  // paintRect: the left half black
            text(21, 12, 0, "MMMMMMMMMMMM", mode)(p, d);
        });
    };
    const Picture orText = onBlack(1), copy = onBlack(0), xorText = onBlack(2), bic = onBlack(3);
    int glyph = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool left = x < kW / 2, on = orText.pixel(x, y) == 0 && !left;
            glyph += on;
            if (!on) continue;
            // copy: glyphs in the foreground on their cells in the background colour
            EXPECT_EQ(copy.pixel(x, y), 0u);
            EXPECT_EQ(xorText.pixel(x, y), 0u);  // white inverted
            EXPECT_EQ(bic.pixel(x, y), 0x00FF00u);
        }
    ASSERT_GT(glyph, 20);
    EXPECT_EQ(copy.pixel(kX + 2, kY - 1), 0x00FF00u) << "the cell behind the glyphs";
    EXPECT_EQ(copy.pixel(kX + 2, 2), 0u) << "above the cell the picture stays";
    // On the black half xor draws the glyphs white.
    int white = 0;
    for (int y = kY - 12; y < kY; ++y)
        for (int x = kX; x < kW / 2; ++x) white += xorText.pixel(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 10);
}

TEST(PictTextTest, FontNamesChooseTheFamily) {
    auto named = [](int number, const std::string& name) {
        return play([=](PictWriter& p, ByteWriter& d) {
            p.opcode(0x2C), d.u16(unsigned(3 + name.size())), d.u16(unsigned(number)), d.u8(unsigned(name.size())),
                d.bytes(name);
            text(number, 14, 0, "Named")(p, d);
        });
    };
    const Picture times = play(text(20, 14, 0, "Named")), helvetica = play(text(21, 14, 0, "Named"));
    ASSERT_NE(firstDifference(times, helvetica), "");
    EXPECT_EQ(firstDifference(named(300, "Times"), times), "");
    EXPECT_EQ(firstDifference(named(301, "Arial"), helvetica), "") << "a well-known other name";
    EXPECT_EQ(firstDifference(named(20, "No Such Family Anywhere"), times), "") << "the number's family";
}

TEST(PictTextTest, LargeTextIsSmoothedAndClassicSizesAreNot) {
    auto greys = [](const Picture& p) {
        int n = 0;
        for (uint32_t v : p.pixels()) n += v != 0 && v != 0xFFFFFF;
        return n;
    };
    EXPECT_EQ(greys(play(text(21, 24, 0, "Sm"))), 0);
    EXPECT_GT(greys(play(text(21, 36, 0, "Sm"))), 10);
}

}  // namespace
}  // namespace kl
