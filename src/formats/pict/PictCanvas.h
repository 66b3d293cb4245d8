// The picture being drawn by the opcodes: the QuickDraw drawing state (pen,
// patterns, colours, transfer modes, clip region, origin) and the raster
// operations that paint shapes onto it. Shapes are first turned into a
// coverage mask in picture pixels, then painted through the clip with an ink.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/pict/PictFormat.h"
#include "graphics/Picture.h"

namespace kl::pict {

// Which picture pixels a shape covers: a box of the picture (already cut to
// it) with one byte per pixel, 1 covered.
struct Coverage {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> on;
    bool empty() const { return w <= 0 || h <= 0; }
    uint8_t at(int x, int y) const { return on[size_t(y - y0) * size_t(w) + size_t(x - x0)]; }
    uint8_t& at(int x, int y) { return on[size_t(y - y0) * size_t(w) + size_t(x - x0)]; }
};

// An 8x8 pattern: one bits (8 rows of 8 bits, 1 is the foreground) or a
// colour pattern's pixels (any size, tiled).
struct Pattern {
    std::array<uint8_t, 8> bits{};
    std::vector<uint32_t> pixels;  // empty: a one-bit pattern
    int pw = 0, ph = 0;
    static Pattern Solid(bool black) {
        Pattern p;
        p.bits.fill(black ? 0xFF : 0x00);
        return p;
    }
};

// The QuickDraw transfer modes we draw.
enum Mode : int {
    SrcCopy = 0, SrcOr, SrcXor, SrcBic, NotSrcCopy, NotSrcOr, NotSrcXor, NotSrcBic,
    PatCopy = 8, PatOr, PatXor, PatBic, NotPatCopy, NotPatOr, NotPatXor, NotPatBic,
    Blend = 32, AddPin, AddOver, SubPin, Transparent, AddMax, SubOver, AdMin,
    Hilite = 50,
};

// The system's highlight colour (a light blue-purple), for DefHilite.
constexpr uint32_t kDefaultHilite = 0xCCCCFF;

// One point in picture pixels (doubles: scaling may leave fractions).
struct PointD {
    double x = 0, y = 0;
};

class Canvas {
public:
    // A picture of the frame's size, white all over.
    explicit Canvas(const QdRect& frame);

    // An extended header gives the coordinate space of the opcodes.
    void setSpace(const QdRect& s);
    // The picture drawn, once: the canvas is done with it.
    Picture take();
    bool exhausted() const { return budget_ <= 0; }
    // Takes n units of work from the budget that bounds crafted pictures.
    void spend(int64_t n) { budget_ -= n; }
    int64_t budgetLeft() const { return std::max<int64_t>(budget_, 0); }

    // Picture coordinates (after the origin) to picture pixels.
    double mapX(double v) const;
    double mapY(double v) const;
    int64_t pixX(int v) const { return int64_t(std::floor(mapX(v))); }
    int64_t pixY(int v) const { return int64_t(std::floor(mapY(v))); }
    // A rectangle of the picture in pixels, not cut to the picture.
    struct PixRect {
        int64_t left, top, right, bottom;
    };
    PixRect pixRect(const QdRect& r) const { return {pixX(r.left), pixY(r.top), pixX(r.right), pixY(r.bottom)}; }
    double scaleX() const { return double(pic_.width()) / space_.width(); }
    double scaleY() const { return double(pic_.height()) / space_.height(); }

    // An empty coverage of the part of box inside the picture.
    Coverage cover(int64_t left, int64_t top, int64_t right, int64_t bottom);

    // Paints the covered pixels through the clip.
    void paint(const Coverage& c, const Pattern& pat, int mode);
    void invert(const Coverage& c);
    // Lays the colour over the picture through the clip, each pixel as
    // opaque as its coverage value (0 to 255) says.
    void blend(const Coverage& c, uint32_t colour);

    // Reads the rows of a pixel image and draws srcRect of it (in the image's
    // bounds) stretched onto dstRect, through the clip and, when given, a
    // mask region. False when the data ran out.
    bool drawImage(PixelRows& rows, const QdRect& bounds, const QdRect& src, const QdRect& dst, int mode,
                   const Coverage* mask);
    // Draws a decoded image stretched onto the pixel rectangle.
    void drawPicture(const Picture& img, const PixRect& dst, const Coverage* mask);

    // The clip region, or none to clip to the picture only.
    // A clip that lets the whole picture through is kept as none.
    void setClip(std::optional<Coverage> clip);
    // A rectangular clip region: the same as its coverage, made only when
    // it does not hold the whole picture.
    void setClipRect(const PixRect& r);
    bool clipped(int x, int y) const;

    // The drawing state, as the opcodes set it.
    struct State {
        Pattern penPat = Pattern::Solid(true), fillPat = Pattern::Solid(true), bkPat = Pattern::Solid(false);
        int penW = 1, penH = 1, penMode = PatCopy;
        uint32_t fg = 0x000000, bk = 0xFFFFFF, op = 0x000000, hilite = kDefaultHilite;
        int ovalW = 0, ovalH = 0;
        int penX = 0, penY = 0;  // the pen location, picture coordinates
        int originX = 0, originY = 0;
        int txFont = 0, txSize = 12, txFace = 0, txMode = SrcOr;
        double ratioX = 1, ratioY = 1;  // TxRatio's scaling of the text
        std::map<int, std::string> fontNames;  // FontName: the family name of a number
        int textX = 0, textY = 0;  // where the text opcodes draw next
    } st;

private:
    uint32_t ink(const Pattern& pat, int x, int y) const;  // the pattern's colour there
    bool inkBit(const Pattern& pat, int x, int y) const;

    // The pixels are reached only through these. A row nothing wrote yet is
    // white but its store holds whatever it held before (the store of a
    // picture gone): the stored picture of a card is one image over the
    // whole frame, and making its rows white first would double the work.
    // Row y to change: made white first if nothing wrote it yet.
    uint32_t* writableRow(int y);
    // Row y, whose columns [from, to) the caller writes now, every one of
    // them: of a row not written yet only the other columns are made white.
    uint32_t* rowToCover(int y, int from, int to);

    Picture pic_;
    QdRect space_;
    int64_t budget_;
    std::optional<Coverage> clip_;
    std::vector<uint8_t> unwritten_;  // per row, 1 while nothing wrote it
    int unwrittenRows_ = 0;
};

// Shapes, in picture coordinates, turned into coverage (PictShapes.cpp).
Coverage RectCoverage(Canvas& cv, const QdRect& r, bool frame);
Coverage OvalCoverage(Canvas& cv, const QdRect& r, bool frame);
Coverage RoundRectCoverage(Canvas& cv, const QdRect& r, int ovalW, int ovalH, bool frame);
Coverage ArcCoverage(Canvas& cv, const QdRect& r, int start, int arc, bool frame);
// A line from a to b drawn with the pen (its rectangle hangs right and below).
void AddLine(Canvas& cv, Coverage& c, int ax, int ay, int bx, int by);
Coverage LineCoverage(Canvas& cv, int ax, int ay, int bx, int by);
// Polygon points (h, v) in picture coordinates; frame draws its edges.
Coverage PolyCoverage(Canvas& cv, const std::vector<std::pair<int, int>>& pts, const QdRect& box, bool frame);
// A region record (its size word already read into `size`), read from r.
// False when it is damaged.
bool ReadRegion(ByteReader& r, unsigned size, Canvas& cv, Coverage& out, QdRect* bounds = nullptr);
// The region's outline drawn with the pen.
Coverage FrameOf(Canvas& cv, const Coverage& region);

// Text drawn with the state's font, size, face and mode (PictText.cpp);
// returns the advance in picture coordinates.
int DrawText(Canvas& cv, int x, int y, std::string_view text);
// The same with the built-in bitmap font, when no font file can be opened
// (PictBitmapFont.cpp).
int DrawBuiltInText(Canvas& cv, int x, int y, std::string_view text);
// How many characters have been drawn without a glyph of their own (a
// font's missing-glyph box, the built-in font's '?') in this run.
size_t TextCharactersWithoutGlyph();
void NoteCharacterWithoutGlyph();

// QuickTime-compressed images (PictQuickTime.cpp). True when the image was
// drawn; false when it could not be (the data is read past either way, and
// `why` says what was wrong). `dst` gets the picture rectangle it covered.
bool DrawQuickTime(ByteReader& r, Canvas& cv, std::string& why, Canvas::PixRect& dst);

}  // namespace kl::pict
