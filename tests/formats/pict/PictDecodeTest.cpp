// The stored forms a picture may come in, built byte by byte.
#include <gtest/gtest.h>

#include <random>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using test::Row;

// Checks DecodePict against pictures written byte by byte with PictWriter. The fixtures build the
// expected Picture and its stored bytes side by side from one random generator, so a test decodes
// the bytes and compares pixels. Later tests place and scale small images, put opcodes of many
// lengths before an image to show that the reader stays in step, and cut or damage the data.
// Rectangles are given as top, left, bottom, right, while Picture takes width before height. White
// is what the frame shows where nothing was drawn, and many expectations lean on that.
constexpr uint32_t kWhite = 0xFFFFFF;

// Widens a 15-bit colour to 24 bits by repeating the top three bits of a five-bit channel below
// it, so 0 stays 0 and 31 becomes 248 | 7 = 255. 0x7C00 thus gives 0xFF0000, and a channel of 16
// gives 128 | 4 = 132.
uint32_t expand555(unsigned v) {
    auto five = [](unsigned x) { return (x << 3) | (x >> 2); };
    return five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
}

// ---- Direct pixels -------------------------------------------------------

struct DirectCase {
    // A cmpCount of 4 puts one more plane, filled with 0xFF, before red in rows that are stored
    // channel by channel.
    int pixelSize, packType, cmpCount, width, height;
};

// The picture a direct-pixel fixture holds, and its data.
std::pair<Picture, std::string> directFixture(const DirectCase& c, std::mt19937& rng) {
    const int w = c.width, h = c.height;
    const int rowBytes = w * c.pixelSize / 8;
    // Rows under 8 bytes are stored unpacked whatever packType says. One 32-bit pixel makes 4
    // bytes and three 16-bit pixels make 6, which is why such widths are among the cases.
    const bool small = rowBytes < 8;
    Picture expect(w, h);
    std::vector<Row> rows;
    std::uniform_int_distribution<unsigned> byte(0, 255), word(0, 0x7FFF);
    for (int y = 0; y < h; ++y) {
        Row row;
        if (c.pixelSize == 16) {
            for (int x = 0; x < w; ++x) {
                unsigned v = (x % 3 == 0) ? 0x7C00 : word(rng);  // some repeats
                row.push_back(uint8_t(v >> 8));
                row.push_back(uint8_t(v));
                expect.setPixel(x, y, expand555(v));
            }
        } else {
            std::vector<uint8_t> r(w), g(w), b(w);
            for (int x = 0; x < w; ++x) {
                // The constant left half of red gives the packer a run, while green and blue are
                // noise.
                r[x] = x < w / 2 ? 0x40 : uint8_t(byte(rng));
                g[x] = uint8_t(byte(rng));
                b[x] = uint8_t(byte(rng));
                expect.setPixel(x, y, uint32_t(r[x]) << 16 | g[x] << 8 | b[x]);
            }
            // Whole pixels, each a zero byte and then red, green and blue. Narrow rows take this
            // form even when packType is 4.
            if (small || c.packType == 1) {
                for (int x = 0; x < w; ++x) row.insert(row.end(), {0, r[x], g[x], b[x]});
            } else if (c.packType == 2) {
                // Three bytes a pixel without the pad byte, although rowBytes still counts four: a
                // row of 5 pixels holds 15 bytes under a rowBytes of 20.
                for (int x = 0; x < w; ++x) row.insert(row.end(), {r[x], g[x], b[x]});
            } else {
                // From here the row is stored by channel, one plane of w bytes after another. The
                // extra first plane must not show in the result, since expect holds only red,
                // green and blue.
                if (c.cmpCount == 4) row.insert(row.end(), size_t(w), 0xFF);
                row.insert(row.end(), r.begin(), r.end());
                row.insert(row.end(), g.begin(), g.end());
                row.insert(row.end(), b.begin(), b.end());
            }
        }
        rows.push_back(row);
    }
    const QdRect frame{0, 0, h, w};
    PictWriter pw(frame);
    pw.extendedHeader(frame);
    pw.opcode(0x009A);
    pw.data().u32(0xFF);
    pw.pixMap(rowBytes, frame, c.packType, c.pixelSize, c.cmpCount);
    // Source and destination both equal the frame, so pixels land one to one and only the
    // unpacking is under test.
    pw.rects(frame, frame);
    const bool packed = !small && c.packType != 1 && c.packType != 2;
    // The last argument is 2 for 16-bit pixels, whose runs repeat whole two-byte values; the other
    // rows are packed byte by byte.
    pw.rows(rows, rowBytes, packed, c.pixelSize == 16 ? 2 : 1);
    return {expect, pw.finish()};
}

// Every depth and packing of direct pixels the decoder reads.
const DirectCase kDirectCases[] = {
    {32, 0, 3, 5, 3},  {32, 1, 3, 5, 3},  {32, 2, 3, 5, 3},   {32, 4, 3, 5, 3},  {32, 4, 4, 5, 3},
    {32, 4, 3, 1, 2},  {32, 4, 4, 70, 2}, {32, 2, 3, 70, 2},  {32, 4, 3, 200, 3},
    {16, 0, 3, 5, 3},  {16, 1, 3, 5, 3},  {16, 3, 3, 5, 3},   {16, 3, 3, 3, 2},  {16, 3, 3, 130, 2},
    {16, 3, 3, 300, 2},
};

TEST(PictDecodeTest, DirectPixelsInEveryPacking) {
    const auto& cases = kDirectCases;
    // The fixed seed makes a failing case come out the same on the next run. The cases share the
    // generator, so a new case changes the pixels of those after it.
    std::mt19937 rng(11);
    for (const auto& c : cases) {
        auto [expect, data] = directFixture(c, rng);
        auto pic = DecodePict(data);
        ASSERT_TRUE(pic) << c.pixelSize << "/" << c.packType << "/" << c.cmpCount << " " << c.width;
        EXPECT_TRUE(*pic == expect) << c.pixelSize << "/" << c.packType << "/" << c.cmpCount << " " << c.width;
    }
}

TEST(PictDecodeTest, UnknownDirectPackingGivesNoPicture) {
    std::mt19937 rng(1);
    // Packing 3 is accepted in the 16-bit cases above, so the decoder has to judge the packing
    // together with the pixel size.
    for (int packType : {3, 5}) {
        auto [expect, data] = directFixture({32, 4, 3, 5, 3}, rng);
        // The offset is 14 bytes of start, 26 of extended header, 2 of opcode, 4 of the word
        // before the PixMap, then rowBytes (2), bounds (8) and version (2). That makes 58, the
        // high byte of packType, and 59 is the low one. Anything added to the fixture before this
        // field moves it.
        data[59] = char(packType);  // low byte of the PixMap's packType
        EXPECT_FALSE(DecodePict(data)) << packType;
    }
}

// ---- Indexed pixels and bitmaps --------------------------------------------

struct IndexedCase {
    int version, opcode, depth, width, height;
    // Passed on to colorTable when the table is written. The expectation does not change with it:
    // pixel value v still shows colours[v].
    bool device = false;
};

std::pair<Picture, std::string> indexedFixture(const IndexedCase& c, std::mt19937& rng) {
    const int w = c.width, h = c.height, d = c.depth;
    // Whole bytes, then rounded up to an even count: 9 one-bit pixels take 2 bytes, and 5
    // eight-bit pixels take 5, padded to 6.
    int rowBytes = (w * d + 7) / 8;
    rowBytes += rowBytes & 1;
    // Lets the pixel loop below treat a BitMap like any other depth.
    const int bits = d == 0 ? 1 : d;
    std::vector<uint32_t> colours(size_t(1) << bits);
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
    for (auto& col : colours) col = any(rng);
    // With d at 0 the formula above gave 0 bytes, so the row is measured again at one bit a pixel.
    // White for 0 and black for 1 replace the random colours, because a BitMap brings no table.
    if (d == 0) {
        rowBytes = (w + 7) / 8;
        rowBytes += rowBytes & 1;
        colours = {kWhite, 0};
    }
    Picture expect(w, h);
    std::vector<Row> rows;
    std::uniform_int_distribution<unsigned> index(0, unsigned(colours.size() - 1));
    for (int y = 0; y < h; ++y) {
        Row row(size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            // Value 1 up to the middle gives runs to pack, and random values after it break them
            // up.
            unsigned v = x > w / 2 ? index(rng) : 1;
            int bit = x * bits;
            // Pixels fill a byte from its high bits down. At 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0, so both share byte 0. The |= keeps the neighbour already there and
            // relies on the row starting zeroed.
            row[size_t(bit / 8)] |= uint8_t(v << (8 - bits - bit % 8));
            expect.setPixel(x, y, colours[v]);
        }
        rows.push_back(row);
    }
    const QdRect frame{0, 0, h, w};
    PictWriter pw(frame, c.version);
    if (d == 0) {
        pw.bitMap(rowBytes, frame);
    } else {
        pw.pixMap(rowBytes, frame, 0, d, 1);
        pw.colorTable(colours, c.device);
    }
    pw.rects(frame, frame);
    if (c.opcode == 0x91 || c.opcode == 0x99) {  // a rectangular mask region
        // Ten is the region's whole size: its own two bytes and the 8 of the rectangle. The region
        // equals the frame, so it must hide nothing.
        pw.data().u16(10);
        pict::writeRect(pw.data(), frame);
    }
    // The packing opcodes also store rows under 8 bytes plain: 5 pixels at 8 bits have a rowBytes
    // of 6 and go unpacked under 0x98.
    const bool packed = (c.opcode == 0x98 || c.opcode == 0x99) && rowBytes >= 8;
    pw.rows(rows, rowBytes, packed);
    std::string data = pw.finish();
    // The opcode goes before the record; PictWriter wrote none yet, so insert it.
    const size_t at = c.version == 1 ? 12 : 14;
    // Version 1 starts with 12 bytes (size 2, frame 8, version 2) and has one-byte opcodes;
    // version 2 starts with 14 and has two-byte ones. The braces below make a string of two
    // characters, 0 and the opcode, where parentheses would mean a count of 0.
    if (c.version == 1) data.insert(at, 1, char(c.opcode));
    else data.insert(at, std::string{0, char(c.opcode)});
    return {expect, data};
}

// Every depth and opcode of indexed pixels the decoder reads; depth 0: a
// one-bit BitMap with no colour table.
const IndexedCase kIndexedCases[] = {
    {2, 0x98, 1, 100, 3}, {2, 0x98, 2, 40, 3}, {2, 0x98, 4, 20, 3},  {2, 0x98, 8, 20, 3},
    {2, 0x98, 8, 300, 2}, {2, 0x98, 8, 5, 2},  {2, 0x90, 8, 20, 3},  {2, 0x90, 1, 9, 4},
    {2, 0x99, 4, 20, 2},  {2, 0x91, 2, 20, 2}, {2, 0x98, 8, 20, 2, true},
    {2, 0x98, 0, 90, 3},  {2, 0x90, 0, 17, 3}, {1, 0x98, 0, 90, 3},  {1, 0x90, 0, 17, 3},
    {1, 0x98, 0, 8, 2},   {1, 0x99, 0, 90, 2},
};

TEST(PictDecodeTest, IndexedPixelsAndBitmaps) {
    const auto& cases = kIndexedCases;
    std::mt19937 rng(5);
    for (const auto& c : cases) {
        auto [expect, data] = indexedFixture(c, rng);
        auto pic = DecodePict(data);
        ASSERT_TRUE(pic) << c.version << " " << c.opcode << " " << c.depth << " " << c.width;
        EXPECT_TRUE(*pic == expect) << c.version << " " << c.opcode << " " << c.depth << " " << c.width;
    }
}

// ---- Round trip --------------------------------------------------------------

// A card change renews the picture of the card being left by encoding and
// decoding it, and skips that while the picture is as decoded: sound only if
// encoding a decoded picture and decoding it again gives back its pixels, for
// every stored form the decoder reads.
void ExpectRoundTripKeeps(const Picture& p, const std::string& what) {
    auto back = DecodePict(EncodePict(p));
    // A failure here leaves only this helper, so the calling loop still goes on to its next form.
    ASSERT_TRUE(back) << what;
    EXPECT_TRUE(*back == p) << what;
}

TEST(PictDecodeTest, EncodingADecodedPictureGivesItsPixelsBack) {
    std::mt19937 rng(23);
    for (const auto& c : kDirectCases) {
        // The decoded picture is the yardstick here, not the fixture's expected one, which the
        // tests above compare.
        auto pic = DecodePict(directFixture(c, rng).second);
        ASSERT_TRUE(pic);
        ExpectRoundTripKeeps(*pic, "direct " + std::to_string(c.pixelSize) + "/" + std::to_string(c.packType) + "/" +
                                       std::to_string(c.cmpCount) + " " + std::to_string(c.width));
    }
    for (const auto& c : kIndexedCases) {
        auto pic = DecodePict(indexedFixture(c, rng).second);
        ASSERT_TRUE(pic);
        ExpectRoundTripKeeps(*pic, "indexed " + std::to_string(c.version) + "/" + std::to_string(c.opcode) + "/" +
                                       std::to_string(c.depth) + " " + std::to_string(c.width));
    }
    // The encoder's own forms: rows short enough to be stored unpacked, runs
    // and noise, and a picture wider than one image record holds.
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
    // Widths 1 to 3 give the short rows and 4200 the split one. In the loop below, three pixels of
    // every seven share one colour and the other four are random.
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {3, 2}, {64, 5}, {267, 20}, {4200, 2}}) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.setPixel(x, y, x % 7 < 3 ? 0x102030u : any(rng));
        ExpectRoundTripKeeps(p, std::to_string(w) + "x" + std::to_string(h));
    }
}

// ---- Placement -------------------------------------------------------------

// A picture with one 32-bit unpacked image of the given colours.
std::string placedImage(QdRect frame, QdRect bounds, QdRect src, QdRect dst, const std::vector<uint32_t>& px,
                        int headerDpi = 0, QdRect headerSrc = {}) {
    // The image is stored as one 32-bit value a pixel, row by row, so px needs at least width
    // times height entries of bounds. With headerDpi at 0 no extended header is written and
    // headerSrc is ignored.
    PictWriter pw(frame);
    if (headerDpi) pw.extendedHeader(headerSrc, uint32_t(headerDpi));
    pw.opcode(0x009A);
    pw.data().u32(0xFF);
    const int w = bounds.width(), h = bounds.height();
    pw.pixMap(w * 4, bounds, 1, 32, 3);
    pw.rects(src, dst);
    for (int i = 0; i < w * h; ++i) pw.data().u32(px[size_t(i)]);
    return pw.finish();
}

std::vector<uint32_t> pixelsOf(const Picture& p) { return p.pixels(); }

TEST(PictDecodeTest, ImagesAreDrawnAtTheirPlaceInTheFrame) {
    // Frame at (20, 10), 30 wide and 20 high; a 2x2 image drawn at (25, 12).
    const std::vector<uint32_t> px = {0x110000, 0x220000, 0x330000, 0x440000};
    const QdRect b{0, 0, 2, 2};
    auto pic = DecodePict(placedImage({10, 20, 30, 50}, b, b, {12, 25, 14, 27}, px));
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width(), 30);
    ASSERT_EQ(pic->height(), 20);
    Picture expect(30, 20);
    // The frame's corner is taken off the destination: column 25 - 20 = 5 and row 12 - 10 = 2. All
    // pixels but these four must be as in a fresh Picture.
    expect.setPixel(5, 2, 0x110000);
    expect.setPixel(6, 2, 0x220000);
    expect.setPixel(5, 3, 0x330000);
    expect.setPixel(6, 3, 0x440000);
    EXPECT_TRUE(*pic == expect);
}

TEST(PictDecodeTest, SourceAndDestinationRectanglesScaleByNearestNeighbour) {
    // A value tells where its pixel came from: source row r, column c holds 3r + c + 1, so 8 is
    // row 2, column 1.
    const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3x3
    const QdRect b{0, 0, 3, 3};
    // expect lists the frame's pixels row by row, so its length is the frame's width times its
    // height.
    struct Case {
        QdRect frame, src, dst;
        std::vector<uint32_t> expect;
    };
    const uint32_t W = kWhite;
    // A target pixel takes the source pixel at its own offset, scaled and rounded down. Three
    // columns shown in two give 0 * 3 / 2 = 0 and 1 * 3 / 2 = 1, hence 1, 2, 4, 5 in the halved
    // case. In the clipped case the first visible pixel lies one row and one column into the
    // destination, which is source value 5.
    const Case cases[] = {
        // doubled
        {{0, 0, 2, 4}, {0, 0, 1, 2}, {0, 0, 2, 4}, {1, 1, 2, 2, 1, 1, 2, 2}},
        // a part of the image
        {{0, 0, 2, 2}, {1, 1, 3, 3}, {0, 0, 2, 2}, {5, 6, 8, 9}},
        // halved: every other pixel
        {{0, 0, 2, 2}, {0, 0, 3, 3}, {0, 0, 2, 2}, {1, 2, 4, 5}},
        // partly outside the frame: clipped
        {{0, 0, 2, 2}, {0, 0, 3, 3}, {-1, -1, 2, 2}, {5, 6, 8, 9}},
        // source beyond the image's bounds: nothing drawn there
        {{0, 0, 1, 3}, {2, 1, 3, 4}, {0, 0, 1, 3}, {8, 9, W}},
        // empty destination: nothing drawn
        {{0, 0, 1, 2}, {0, 0, 3, 3}, {0, 0, 0, 0}, {W, W}},
    };
    for (const auto& c : cases) {
        auto pic = DecodePict(placedImage(c.frame, b, c.src, c.dst, px));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pixelsOf(*pic), c.expect) << c.dst.left << "," << c.dst.top;
    }
}

TEST(PictDecodeTest, ExtendedHeaderMapsItsResolutionOntoTheFrame) {
    // At 144 dpi the 4x2 image fills the header's source rectangle, which
    // the 2x1 frame shows at 72 dpi.
    const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 6, 7, 8};
    const QdRect b{0, 0, 2, 4};
    auto pic = DecodePict(placedImage({0, 0, 1, 2}, b, b, b, px, 144, b));
    ASSERT_TRUE(pic);
    // Target column 1 falls on source column 1 * 4 / 2 = 2, which holds 3. The second image row, 5
    // to 8, finds no row in the frame.
    EXPECT_EQ(pixelsOf(*pic), (std::vector<uint32_t>{1, 3}));
}

TEST(PictDecodeTest, LaterImagesDrawOverEarlierOnes) {
    PictWriter pw({0, 0, 1, 3});
    for (auto [left, colour] : {std::pair{0, 0x000001u}, std::pair{1, 0x000002u}}) {
        pw.opcode(0x009A);
        pw.data().u32(0xFF);
        pw.pixMap(4, {0, 0, 1, 1}, 1, 32, 3);
        // Each one-pixel image is stretched over two columns, first 0 and 1, then 1 and 2. Column
        // 1 is covered twice and must show the later colour.
        pw.rects({0, 0, 1, 1}, {0, left, 1, left + 2});
        pw.data().u32(colour);
    }
    auto pic = DecodePict(pw.finish());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pixelsOf(*pic), (std::vector<uint32_t>{1, 2, 2}));
}

// ---- Opcodes read past -------------------------------------------------------

// Opcodes of every length; what they draw lies outside a small frame.
void writeSkippedOpcodes(PictWriter& pw) {
    // The list matters for its lengths: if one is read wrong, the reader goes on in the middle of
    // some operand and what follows is lost. A word such as 0x00640064 is two 16-bit coordinates,
    // 100 and 100, well outside the frames of the callers.
    auto& d = pw.data();
    pw.opcode(0x0000);                                      // NOP
    pw.opcode(0x001E);                                      // DefHilite
    // This clip covers rows and columns 0 and 1 and stays in force. It holds the whole 2x1 frame
    // of the image test below, so that image is not cut.
    pw.opcode(0x0001), d.u16(10), d.u32(0), d.u32(0x00020002);  // Clip
    pw.opcode(0x00A0), d.u16(100);                          // ShortComment
    pw.opcode(0x00A1), d.u16(100), d.u16(3), d.bytes("abc");  // LongComment, odd: padded
    pw.opcode(0x0004), d.u8(1);                             // TxFace, padded
    pw.opcode(0x001A), d.u16(1), d.u16(2), d.u16(3);        // RGBFgCol
    pw.opcode(0x0003), d.u16(21);                           // TxFont
    pw.opcode(0x0028), d.u32(0x00640064), d.u8(2), d.bytes("hi");  // LongText
    pw.opcode(0x002B), d.u16(0), d.u8(1), d.bytes("x");     // DHDVText
    pw.opcode(0x0031), d.u32(0x00640064), d.u32(0x00660066);  // paintRect
    // Takes the rectangle of the paintRect just before it, so it must stay behind that line to
    // fall outside the frame.
    pw.opcode(0x0038);                                      // frameSameRect
    pw.opcode(0x0061), d.u32(0x00640064), d.u32(0x00660066), d.u32(0);  // paintArc
    // The 14 counts its own two bytes and the 12 after it, as the 10 of the region below counts
    // its 8.
    pw.opcode(0x0071), d.u16(14), d.u32(0), d.u32(0), d.u32(0);  // paintPoly
    pw.opcode(0x0081), d.u16(10), d.u32(0), d.u32(0);       // paintRgn
    pw.opcode(0x002C), d.u16(3), d.bytes("abc");            // fontName
    pw.opcode(0x00B5);                                      // reserved, no data
    pw.opcode(0x00D1), d.u32(3), d.bytes("xyz");            // reserved, long length
    pw.opcode(0x0201), d.u32(0);                            // reserved, 2 * 2 bytes
    pw.opcode(0x8001);                                      // reserved, no data
    pw.opcode(0x8201), d.u32(5), d.bytes("12345");          // QuickTime data we do not show
    // PnPixPat: an 8x8 colour pattern with an 8-bit pixel image.
    pw.opcode(0x0013), d.u16(1), d.u32(0), d.u32(0);
    pw.pixMap(8, {0, 0, 8, 8}, 0, 8, 1);
    pw.colorTable({0, 0xFFFFFF});
    // Rows of 8 bytes are long enough to be packed, so the end of the pattern is found only by
    // going through the row counts.
    std::vector<Row> rows(8, Row(8, 1));
    pw.rows(rows, 8, true);
    // A dither pattern ends with its colour. It has no pixel image as type 1 above does, and
    // reading one would swallow the opcodes that follow.
    pw.opcode(0x0014), d.u16(2), d.u32(0), d.u32(0), d.u16(1), d.u16(2), d.u16(3);  // dither FillPixPat
    pw.opcode(0x0009), d.u32(0), d.u32(0);                 // PnPat
}

TEST(PictDecodeTest, EveryOpcodeLengthIsReadRight) {
    PictWriter pw({0, 0, 1, 2});
    pw.extendedHeader({0, 0, 1, 2});
    writeSkippedOpcodes(pw);
    pw.opcode(0x009B);  // DirectBitsRgn
    pw.data().u32(0xFF);
    pw.pixMap(8, {0, 0, 1, 2}, 1, 32, 3);
    pw.rects({0, 0, 1, 2}, {0, 0, 1, 2});
    // The mask region stands between the rectangles and the pixels. It covers row 0 and columns 0
    // and 1, which is the whole frame.
    pw.data().u16(10), pw.data().u32(0), pw.data().u32(0x00010002);
    pw.data().u32(0x123456), pw.data().u32(0x654321);
    pw.opcode(0x00A0), pw.data().u16(1);
    auto pic = DecodePict(pw.finish());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pixelsOf(*pic), (std::vector<uint32_t>{0x123456, 0x654321}));
}

TEST(PictDecodeTest, VersionOnePicturesHaveByteOpcodesWithoutPadding) {
    PictWriter pw({0, 0, 1, 8}, 1);
    auto& d = pw.data();
    pw.opcode(0xA0), d.u16(5);
    // One byte of comment data makes the length odd, yet the next opcode follows at once; skipping
    // a pad byte would lose it.
    pw.opcode(0xA1), d.u16(5), d.u16(1), d.u8('z');
    pw.opcode(0x04), d.u8(0);
    pw.opcode(0x01), d.u16(10), d.u32(0), d.u32(0x00010008);
    pw.opcode(0x90);
    pw.bitMap(2, {0, 0, 1, 8});
    pw.rects({0, 0, 1, 8}, {0, 0, 1, 8});
    // 0xA5 is 1010 0101 and a set bit is black, so the row starts black, white, black, white. The
    // second byte only fills the row up to its rowBytes of 2.
    d.u16(0xA500);
    auto pic = DecodePict(pw.finish());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pixelsOf(*pic), (std::vector<uint32_t>{0, kWhite, 0, kWhite, kWhite, 0, kWhite, 0}));
}

TEST(PictDecodeTest, PictureWhoseDrawingLiesOutsideTheFrameIsWhite) {
    PictWriter pw({0, 0, 2, 3});
    pw.extendedHeader({0, 0, 2, 3});
    writeSkippedOpcodes(pw);
    auto pic = DecodePict(pw.finish());
    ASSERT_TRUE(pic);
    EXPECT_TRUE(*pic == Picture(3, 2));
}

// ---- Damaged data ------------------------------------------------------------

TEST(PictDecodeTest, DataThatHoldsNoPictureGivesNoneAndSaysWhy) {
    auto frameOnly = [](QdRect frame, std::string tail) {
        ByteWriter w;
        // The size word stays 0. With the 8 bytes of the frame after it, tail starts at byte 10,
        // where the version opcode belongs.
        w.u16(0);
        pict::writeRect(w, frame);
        w.bytes(tail);
        return w.take();
    };
    // The lengths are spelled out because these strings hold zero bytes; built from the literal
    // alone, both would end at their first byte.
    const std::string v2("\x00\x11\x02\xFF", 4), end("\x00\xFF", 2);
    const std::string shortHeader = "the picture data is shorter than its header";
    // Sizes are worded width first, so the frame {0, 0, 2, 20000} reads 20000x2. The 16 bytes in
    // one reason are 2 of size, 8 of frame, 4 of version and 2 of end opcode.
    const std::pair<std::string, std::string> cases[] = {
        {"", shortHeader},
        {std::string(10, '\0'), shortHeader},
        {frameOnly({0, 0, 2, 2}, ""), shortHeader},
        {frameOnly({0, 0, 2, 2}, "\x11"), shortHeader},
        {frameOnly({0, 0, 2, 2}, std::string("\x00\x11\x03\xFF", 4) + end), "the picture has no version opcode"},
        {frameOnly({0, 0, 0, 2}, v2 + end), "the picture frame is empty"},
        {frameOnly({5, 5, 2, 2}, v2 + end), "the picture frame is empty"},  // upside down
        {frameOnly({0, 0, 2, 20000}, v2 + end), "the picture frame is 20000x2 pixels; a side may be at most 16384"},
        {frameOnly({0, 0, 16000, 16000}, v2 + end),
         "the picture frame is 16000x16000 pixels, more than its 16 bytes can hold"},
        {frameOnly({0, 0, 2, 2}, v2 + std::string("\x00\xA1\x00\x01\x7F\xFF", 6)),  // comment past the end
         "opcode 0x00A1 runs past the end of the picture"},
        {frameOnly({0, 0, 2, 2}, v2 + std::string("\x00\x01\x00\x01", 4)),  // region shorter than its size word
         "opcode 0x0001 runs past the end of the picture"},
        {frameOnly({0, 0, 2, 2}, v2 + std::string("\x00\xD0\xFF\xFF\xFF\xFF", 6)),  // huge reserved length
         "opcode 0x00D0 runs past the end of the picture"},
        {frameOnly({0, 0, 2, 2}, v2), "the picture ends without an end opcode"},
        {frameOnly({0, 0, 2, 2}, "\x11\x01\xA1"), "opcode 0xA1 runs past the end of the picture"},  // version 1
    };
    for (const auto& [data, reason] : cases) {
        auto pic = DecodePict(data);
        ASSERT_FALSE(pic) << testing::PrintToString(data);
        EXPECT_EQ(pic.error().text, reason) << testing::PrintToString(data);
    }
}

TEST(PictDecodeTest, AnImageThatCannotBeReadIsNamedByItsOpcode) {
    PictWriter pw({0, 0, 2, 8});
    pw.opcode(0x0098);
    // No colour table or rows are written after it, and the expected reason still blames the image
    // and not a missing end.
    pw.pixMap(8, {0, 0, 2, 8}, 0, 3, 1);  // 3 bits a pixel: no such depth
    auto pic = DecodePict(pw.finish());
    ASSERT_FALSE(pic);
    EXPECT_EQ(pic.error().text, "opcode 0x0098 holds an image that cannot be read");
}

TEST(PictDecodeTest, CutOffImagesKeepTheRowsThatArrived) {
    std::mt19937 rng(2);
    auto [expect, data] = directFixture({32, 4, 3, 20, 4}, rng);
    // Keep the first two rows: the start (14 + 26), the DirectBitsRect
    // record (2 + 50 + 18), then per row a count byte and its packed bytes.
    size_t at = 14 + 26 + 2 + 50 + 18;
    // A row is 80 bytes unpacked, short enough for a one-byte count. The cast keeps a count above
    // 127 from turning negative where char is signed.
    for (int row = 0; row < 2; ++row) at += 1 + uint8_t(data[at]);
    // The extra byte is the third row's count without any of its data, so that row must stay white
    // like the fourth.
    auto pic = DecodePict(data.substr(0, at + 1));
    ASSERT_TRUE(pic);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(pic->pixel(x, y), y < 2 ? expect.pixel(x, y) : kWhite) << x << "," << y;
}

TEST(PictDecodeTest, EveryTruncationIsSafe) {
    std::mt19937 rng(9);
    // The list covers the encoder's own form, packed 16-bit pixels, indexed pixels and a version 1
    // bitmap. A braced list is evaluated left to right, so the fixtures draw from rng in a fixed
    // order.
    std::vector<std::string> pictures = {EncodePict(Picture(3, 2)), directFixture({16, 3, 3, 9, 2}, rng).second,
                                         indexedFixture({2, 0x98, 4, 20, 2}, rng).second,
                                         indexedFixture({1, 0x98, 0, 90, 2}, rng).second};
    PictWriter pw({0, 0, 2, 2});
    writeSkippedOpcodes(pw);
    pictures.push_back(pw.finish());
    for (const auto& full : pictures) {
        // A shortened picture may be decoded or refused, but a decoded one must have pixels. Only
        // the full data has to succeed.
        for (size_t n = 0; n <= full.size(); ++n) {
            auto pic = DecodePict(std::string_view(full).substr(0, n));
            if (pic) {
                EXPECT_FALSE(pic->empty());
            }
        }
        EXPECT_TRUE(DecodePict(full));
    }
}

TEST(PictDecodeTest, RowCountsPointingPastTheEndStopTheImage) {
    PictWriter pw({0, 0, 2, 4});
    pw.opcode(0x009A);
    pw.data().u32(0xFF);
    pw.pixMap(16, {0, 0, 2, 4}, 4, 32, 3);
    pw.rects({0, 0, 2, 4}, {0, 0, 2, 4});
    // The row claims 200 bytes where 20 zeros and the ending follow. No row is complete, yet the
    // result is a white picture and not an error.
    pw.data().u8(200);  // more bytes than follow
    pw.data().bytes(std::string(20, '\0'));
    auto pic = DecodePict(pw.finish());
    ASSERT_TRUE(pic);
    EXPECT_TRUE(*pic == Picture(4, 2));
}

}  // namespace
}  // namespace kl
