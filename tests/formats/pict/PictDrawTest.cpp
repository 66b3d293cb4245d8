// The drawing opcodes of pictures, each played on a small white frame and
// compared pixel by pixel: '#' black, '.' white, 'o' any other colour.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"

#include <cstdio>
#include <jpeglib.h>

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using Ops = std::function<void(PictWriter&, ByteWriter&)>;

// Plays drawing opcodes through DecodePict and checks which pixels they cover and in which colour.
// A case writes its opcodes with PictWriter and their operands with the ByteWriter behind it; play
// wraps them into a picture and decodes it, and ascii turns the result into rows of text to
// compare with a drawing. Pen, pattern, mode, clip and origin stay set within one picture, so the
// order of opcodes in a case matters. The same table of cases is later strung together into one
// long picture, which is cut at each length.
std::string ascii(const Picture& p) {
    std::string s;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const uint32_t v = p.pixel(x, y);
            s += v == 0 ? '#' : v == 0xFFFFFF ? '.' : 'o';
        }
        s += '\n';
    }
    return s;
}

// Opcodes go through pw and operands through pw.data(), and both end up in the same stream in the
// order of the calls. A failed decoding is reported with its reason and gives an empty Picture;
// EXPECT is used because ASSERT cannot return from a function with a result.
Picture play(const Ops& ops, QdRect frame = {0, 0, 6, 8}) {
    PictWriter pw(frame);
    pw.extendedHeader(frame);
    ops(pw, pw.data());
    auto pic = DecodePict(pw.finish());
    EXPECT_TRUE(pic) << (pic ? "" : pic.error().text);
    return pic ? *pic : Picture();
}

// Writes four signed 16-bit values in QuickDraw's order, vertical before horizontal. The wide-pen
// line case also uses it for the two end points of a line.
void rect(ByteWriter& d, int top, int left, int bottom, int right) {
    d.s16(top), d.s16(left), d.s16(bottom), d.s16(right);
}

// The frame is the default of play, 8 wide and 6 high, and each row of expect ends in a newline as
// ascii writes it.
struct DrawCase {
    const char* name;
    Ops ops;
    const char* expect;  // six rows of eight
};

const DrawCase kCases[] = {
    {"paintRect", [](PictWriter& p, ByteWriter& d) { p.opcode(0x31), rect(d, 1, 2, 3, 5); },
     "........\n"
     "..###...\n"
     "..###...\n"
     "........\n"
     "........\n"
     "........\n"},
    {"frameRect with a wide pen",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x07), d.s16(1), d.s16(2), p.opcode(0x30), rect(d, 0, 0, 5, 7); },
     "#######.\n"
     "##...##.\n"
     "##...##.\n"
     "##...##.\n"
     "#######.\n"
     "........\n"},
    {"eraseRect and invertSameRect",
     [](PictWriter& p, ByteWriter& d) {
         p.opcode(0x31), rect(d, 0, 0, 6, 4);
         // The erase has to come before the invert: it turns columns 1 to 3 white, so that the
         // invert makes the whole of columns 1 to 6 black.
         p.opcode(0x32), rect(d, 1, 1, 3, 7);
         // Carries no rectangle of its own and takes the one of the erase above.
         p.opcode(0x3B);
     },
     "####....\n"
     "#######.\n"
     "#######.\n"
     "####....\n"
     "####....\n"
     "####....\n"},
    {"fillRect with a pattern",
     [](PictWriter& p, ByteWriter& d) {
         // One byte for each of eight rows, high bit leftmost: 0xAA is 1010 1010 and inks the even
         // columns, 0x55 the odd ones.
         p.opcode(0x0A), d.bytes(std::string("\xAA\x55\xAA\x55\xAA\x55\xAA\x55", 8));
         p.opcode(0x34), rect(d, 0, 0, 2, 8);
     },
     "#.#.#.#.\n"
     ".#.#.#.#\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"},
    {"paintOval at an odd size", [](PictWriter& p, ByteWriter& d) { p.opcode(0x51), rect(d, 0, 0, 5, 7); },
     ".#####..\n"
     "#######.\n"
     "#######.\n"
     "#######.\n"
     ".#####..\n"
     "........\n"},
    {"frameOval", [](PictWriter& p, ByteWriter& d) { p.opcode(0x50), rect(d, 0, 0, 6, 8); },
     "..####..\n"
     ".#....#.\n"
     "#......#\n"
     "#......#\n"
     ".#....#.\n"
     "..####..\n"},
    {"paintRoundRect",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x0B), d.s16(4), d.s16(4), p.opcode(0x41), rect(d, 0, 0, 6, 8); },
     ".######.\n"
     "########\n"
     "########\n"
     "########\n"
     "########\n"
     ".######.\n"},
    {"paintArc: a quarter from three o'clock",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x61), rect(d, 0, 0, 6, 8), d.s16(90), d.s16(90); },
     "........\n"
     "........\n"
     "........\n"
     "....####\n"
     "....###.\n"
     "....##..\n"},
    {"paintArc with a negative angle is the same quarter",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x61), rect(d, 0, 0, 6, 8), d.s16(180), d.s16(-90); },
     "........\n"
     "........\n"
     "........\n"
     "....####\n"
     "....###.\n"
     "....##..\n"},
    {"paintPoly: a triangle",
     [](PictWriter& p, ByteWriter& d) {
         // The size counts everything: 2 bytes for itself, 8 for the box and 4 for each of the
         // four points, 26 in all.
         p.opcode(0x71), d.u16(10 + 4 * 4), rect(d, 0, 0, 6, 6);
         // Points are vertical first, and the last repeats the first to close the shape. Pixels
         // whose centre lies on the slanted edge stay white, so row 1 has one black pixel and not
         // two.
         for (auto [v, h] : {std::pair{0, 0}, {6, 0}, {6, 6}, {0, 0}}) d.s16(v), d.s16(h);
     },
     "........\n"
     "#.......\n"
     "##......\n"
     "###.....\n"
     "####....\n"
     "#####...\n"},
    {"paintRgn: an L",
     [](PictWriter& p, ByteWriter& d) {
         // Inversion lines: rows 0-3 cover [0, 2), rows 4-5 cover [0, 6).
         p.opcode(0x81), d.u16(10 + 8 + 8 + 2 + 2), rect(d, 0, 0, 6, 6);
         d.s16(0), d.s16(0), d.s16(2), d.s16(0x7FFF);
         // A line lists only the columns where the coverage changes from the rows above. With [0,
         // 2) in force, flipping at 2 and 6 gives [0, 6).
         d.s16(4), d.s16(2), d.s16(6), d.s16(0x7FFF);
         d.s16(6), d.s16(0), d.s16(6);
         d.s16(0x7FFF), d.s16(0x7FFF);
     },
     "##......\n"
     "##......\n"
     "##......\n"
     "##......\n"
     "######..\n"
     "######..\n"},
    {"lines: Line, LineFrom, ShortLine, ShortLineFrom",
     [](PictWriter& p, ByteWriter& d) {
         p.opcode(0x20), d.s16(0), d.s16(0), d.s16(0), d.s16(3);
         // Starts where the line before ended, at row 0, column 3, and goes down to row 3.
         p.opcode(0x21), d.s16(3), d.s16(3);
         // The short forms give the end as signed byte offsets, horizontal first: from row 5,
         // column 7, two columns to the left.
         p.opcode(0x22), d.s16(5), d.s16(7), d.u8(uint8_t(-2)), d.u8(0);
         // Goes on from row 5, column 5 and climbs five rows to row 0.
         p.opcode(0x23), d.u8(0), d.u8(uint8_t(-5));
     },
     "####.#..\n"
     "...#.#..\n"
     "...#.#..\n"
     "...#.#..\n"
     ".....#..\n"
     ".....###\n"},
    {"a two by two pen hangs below and right",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x07), d.s16(2), d.s16(2), p.opcode(0x20), rect(d, 1, 1, 1, 4); },
     "........\n"
     ".#####..\n"
     ".#####..\n"
     "........\n"
     "........\n"
     "........\n"},
    {"pen modes: xor, bic, or, notPatCopy over a black left half",
     [](PictWriter& p, ByteWriter& d) {
         p.opcode(0x31), rect(d, 0, 0, 6, 4);
         const int modes[] = {10, 11, 9, 12};
         // Each mode gets a row of its own over columns 2 to 5, of which 2 and 3 are already
         // black. With a black pattern, xor swaps the two halves, bic clears both, or blackens
         // both, and notPatCopy writes the reversed pattern, which is white.
         for (int i = 0; i < 4; ++i) p.opcode(0x08), d.u16(modes[i]), p.opcode(0x31), rect(d, i, 2, i + 1, 6);
     },
     "##..##..\n"
     "##......\n"
     "######..\n"
     "##......\n"
     "####....\n"
     "####....\n"},
    {"a clip region that is not a rectangle",
     [](PictWriter& p, ByteWriter& d) {
         // The size is 10 bytes of header, three lines of four words and the closing word, 36 in
         // all.
         p.opcode(0x01), d.u16(10 + 3 * 8 + 2), rect(d, 0, 0, 6, 8);  // two blocks, corner to corner
         d.s16(0), d.s16(0), d.s16(4), d.s16(0x7FFF);
         // Flipping at 0 and 8 while [0, 4) is in force leaves [4, 8), so one line ends the upper
         // block and starts the lower one.
         d.s16(3), d.s16(0), d.s16(8), d.s16(0x7FFF);
         d.s16(6), d.s16(4), d.s16(8), d.s16(0x7FFF);
         d.s16(0x7FFF);
         p.opcode(0x31), rect(d, 0, 0, 6, 8);
     },
     "####....\n"
     "####....\n"
     "####....\n"
     "....####\n"
     "....####\n"
     "....####\n"},
    {"rectangular clips: inside the frame, over one edge, beyond the whole frame",
     [](PictWriter& p, ByteWriter& d) {
         p.opcode(0x01), d.u16(10), rect(d, 1, 2, 5, 6);
         p.opcode(0x31), rect(d, 0, 0, 6, 8);
         // A new clip replaces the last one. If the two were intersected, nothing would be left
         // here, as the first ends above row 5. Of this one only row 5, column 0 lies inside the
         // frame.
         p.opcode(0x01), d.u16(10), rect(d, 5, -4, 9, 1);
         p.opcode(0x31), rect(d, 0, 0, 6, 8);
         // Larger than the frame on all sides, so it must allow the whole frame again; the single
         // pixel in the top right corner shows that.
         p.opcode(0x01), d.u16(10), rect(d, -10, -10, 20, 20);
         p.opcode(0x31), rect(d, 0, 7, 1, 8);
     },
     ".......#\n"
     "..####..\n"
     "..####..\n"
     "..####..\n"
     "..####..\n"
     "#.......\n"},
    {"the origin moves what follows",
     [](PictWriter& p, ByteWriter& d) { p.opcode(0x0C), d.s16(-2), d.s16(-1), p.opcode(0x31), rect(d, 0, 0, 1, 2); },
     "........\n"
     "..##....\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"},
};

TEST(PictDrawTest, EachDrawingOpcodeCoversItsPixels) {
    for (const auto& c : kCases) EXPECT_EQ(ascii(play(c.ops)), c.expect) << c.name;
}

TEST(PictDrawTest, ColoursAndColourPatterns) {
    // Plays the opcodes into a picture of their own, so no colour or mode carries over from one
    // check to the next.
    auto at = [](const Ops& ops, int x, int y) { return play(ops).pixel(x, y); };
    // RGBFgCol and RGBBkCol: a one-bit pattern draws in the two colours.
    EXPECT_EQ(at([](PictWriter& p, ByteWriter& d) {
                  // Channels are 16 bits wide and the picture keeps the high byte: 0x1200 becomes
                  // 0x12.
                  p.opcode(0x1A), d.u16(0x1200), d.u16(0x3400), d.u16(0x5600);
                  p.opcode(0x31), rect(d, 0, 0, 6, 8);
              }, 3, 3), 0x123456u);
    EXPECT_EQ(at([](PictWriter& p, ByteWriter& d) {
                  p.opcode(0x1B), d.u16(0xAB00), d.u16(0xCD00), d.u16(0xEF00);
                  // A pattern without set bits draws in the background colour alone.
                  p.opcode(0x0A), d.bytes(std::string(8, '\0'));
                  p.opcode(0x34), rect(d, 0, 0, 6, 8);
              }, 1, 1), 0xABCDEFu);
    // FgColor: the eight colours of the first QuickDraw (205 is red).
    EXPECT_EQ(at([](PictWriter& p, ByteWriter& d) { p.opcode(0x0E), d.u32(205), p.opcode(0x31), rect(d, 0, 0, 6, 8); }, 0, 0),
              0xDD0806u);
    // A dither colour pattern paints its colour.
    EXPECT_EQ(at([](PictWriter& p, ByteWriter& d) {
                  // The two long words fill the place of the old 8-byte pattern; the colour comes
                  // after it.
                  p.opcode(0x13), d.u16(2), d.u32(0), d.u32(0), d.u16(0x0100), d.u16(0x0200), d.u16(0x0300);
                  p.opcode(0x31), rect(d, 0, 0, 6, 8);
              }, 5, 5), 0x010203u);
    // A full colour pattern tiles its pixel image: two columns of two colours.
    Picture tiled = play([](PictWriter& p, ByteWriter& d) {
        p.opcode(0x14), d.u16(1), d.u32(0), d.u32(0);
        // Rows of 2 bytes are too short to be packed, so they are written plain below. Both rows
        // hold indices 0 and 1, which makes even columns red and odd columns blue wherever the
        // tile repeats.
        p.pixMap(2, {0, 0, 2, 2}, 0, 8, 1);
        p.colorTable({0xFF0000, 0x0000FF});
        p.rows({test::Row{0, 1}, test::Row{0, 1}}, 2, false);
        p.opcode(0x34), rect(d, 0, 0, 6, 8);
    });
    EXPECT_EQ(tiled.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(tiled.pixel(1, 3), 0x0000FFu);
    EXPECT_EQ(tiled.pixel(4, 5), 0xFF0000u);
    // The arithmetic modes: addMax keeps the larger channel.
    EXPECT_EQ(at([](PictWriter& p, ByteWriter& d) {
                  p.opcode(0x1A), d.u16(0x8000), d.u16(0x0000), d.u16(0x0000);
                  p.opcode(0x31), rect(d, 0, 0, 6, 8);
                  p.opcode(0x1A), d.u16(0x0000), d.u16(0x4000), d.u16(0x0000);
                  // Set only after the red ground is down. Red then keeps 0x80 against 0 and green
                  // takes 0x40 over 0, giving 0x804000.
                  p.opcode(0x08), d.u16(37);
                  p.opcode(0x31), rect(d, 0, 0, 6, 8);
              }, 2, 2), 0x804000u);
}

// Counts the pixels that are not white, a measure of size and weight that needs no knowledge of
// the letter shapes.
int inked(const Picture& p) {
    int n = 0;
    for (uint32_t v : p.pixels()) n += v != 0xFFFFFF;
    return n;
}

TEST(PictDrawTest, TextIsDrawnAtItsPlaceInItsSizeAndFace) {
    // Draws s with its baseline at row 20 and its left end at column 2, in red, and then a second
    // text placed relative to the first.
    auto text = [](int size, int face, const char* s) {
        return play([=](PictWriter& p, ByteWriter& d) {
            p.opcode(0x0D), d.u16(unsigned(size));
            p.opcode(0x04), d.u8(unsigned(face));
            p.opcode(0x1A), d.u16(0xFF00), d.u16(0), d.u16(0);
            p.opcode(0x28), d.s16(20), d.s16(2), d.u8(unsigned(std::strlen(s))), d.bytes(s);
            // The offset counts from the start of the first text and not from its end, so the
            // letter begins near column 2 + 30 = 32.
            p.opcode(0x29), d.u8(30), d.u8(1), d.bytes("I");  // DHText: 30 to the right
        }, {0, 0, 30, 60});
    };
    const Picture plain = text(12, 0, "Hi"), bold = text(12, 1, "Hi"), big = text(24, 0, "Hi");
    EXPECT_GT(inked(plain), 10);
    EXPECT_GT(inked(bold), inked(plain));
    // Twice the size must give more than one and a half times the ink; the product comes before
    // the division to lose less in integers.
    EXPECT_GT(inked(big), 3 * inked(plain) / 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint32_t v = plain.pixel(x, y);
            ASSERT_TRUE(v == 0xFFFFFF || v == 0xFF0000) << x << "," << y;  // the foreground colour
            if (v != 0xFFFFFF) {
                EXPECT_LE(y, 20) << "text stands on its baseline";
                EXPECT_GE(y, 10);
            }
        }
    // The DHText "I" is drawn 30 points right of the first text.
    int right = 0;
    // Counts ink in columns 32 to 39 only, where the second text belongs.
    for (int y = 0; y < 30; ++y)
        for (int x = 32; x < 40; ++x) right += plain.pixel(x, y) != 0xFFFFFF;
    EXPECT_GT(right, 4);
}

// A w x h JPEG of one colour.
std::string jpegOf(int w, int h, uint32_t rgb) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler has to be in place before the compressor is created, because creating it
    // may already report errors.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates one itself and enlarges it as needed; the caller
    // has to free it.
    jpeg_mem_dest(&c, &buf, &size);
    // Size and colour space must be set before jpeg_set_defaults, which derives its settings from
    // them and would overwrite a quality set earlier.
    c.image_width = JDIMENSION(w), c.image_height = JDIMENSION(h), c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
    // The picture is one colour, so the same row is handed over once for each scanline.
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The size is final only after jpeg_finish_compress, and the bytes are copied out before the
    // buffer is freed.
    std::string out(reinterpret_cast<char*>(buf), size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

// Compares the three colour channels and allows a difference of 6 in each, because JPEG is lossy:
// 0x3060C0 and 0x3366C0 match, 0x3760C0 does not. The top byte is ignored.
bool near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(a >> s & 255) - int(b >> s & 255)) > 6) return false;
    return true;
}

TEST(PictDrawTest, QuickTimeImagesAreDrawnThroughTheirMatrixOverTheirFallback) {
    Picture png(4, 2);
    png.fillAll({0x20, 0x80, 0x40});
    // The lengths are needed because each pixel starts with a zero byte, which would otherwise end
    // the string.
    const std::string raw = std::string("\x00\x11\x22\x33", 4) + std::string("\x00\x44\x55\x66", 4);
    // A mask region: only the left column of the destination.
    ByteWriter mask;
    mask.u16(10), pict::writeRect(mask, {1, 2, 3, 3});
    // covered is the part of the frame the image must fill, starting at row 1, column 2. The 8x8
    // JPEG runs over the right and lower edges and is cut to rows 1 to 5 and columns 2 to 7; the
    // raw image of 2x1 grows to 4x2 at scale 2.
    struct QtCase {
        const char* codec;
        std::string data;
        int w, h, depth, scale;
        std::string mask;
        uint32_t colour;
        QdRect covered;  // in the 8 x 6 frame
    } cases[] = {
        {"jpeg", jpegOf(8, 8, 0x3060C0), 8, 8, 24, 1, {}, 0x3060C0, {1, 2, 6, 8}},
        {"png ", EncodePng(png), 4, 2, 24, 1, {}, 0x208040, {1, 2, 3, 6}},
        {"png ", EncodePng(png), 4, 2, 24, 1, mask.take(), 0x208040, {1, 2, 3, 3}},
        {"raw ", raw, 2, 1, 32, 2, {}, 0x112233, {1, 2, 3, 6}},  // two pixels, each 2 x 2
    };
    for (const auto& c : cases) {
        Picture pic = play([&](PictWriter& p, ByteWriter& d) {
            p.quickTime(c.codec, c.w, c.h, c.depth, c.data, 2, 1, c.scale, c.mask);
            // The one-bit stand-in for players without QuickTime, at the same place.
            p.opcode(0x90);
            p.bitMap(2, {0, 0, c.h * c.scale, 8});
            p.rects({0, 0, c.h * c.scale, c.w * c.scale}, {1, 2, 1 + c.h * c.scale, 2 + c.w * c.scale});
            for (int i = 0; i < c.h * c.scale; ++i) d.u16(0xFFFF);
        });
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool in = x >= c.covered.left && x < c.covered.right && y >= c.covered.top && y < c.covered.bottom;
                // The first raw pixel covers columns 2 and 3, the second columns 4 and 5.
                const uint32_t colour = std::string(c.codec) == "raw " && x >= 4 ? 0x445566 : c.colour;
                if (in) EXPECT_TRUE(near(pic.pixel(x, y), colour)) << c.codec << " " << x << "," << y;
                else EXPECT_EQ(pic.pixel(x, y), 0xFFFFFFu) << c.codec << " " << x << "," << y;
            }
    }
}

TEST(PictDrawTest, AQuickTimeImageThatCannotBeDecodedLeavesItsFallback) {
    Picture pic = play([](PictWriter& p, ByteWriter& d) {
        // Four bytes of filler stand for the image data, so nothing can be shown and the rectangle
        // that follows must be drawn.
        p.quickTime("rpza", 2, 2, 16, "xxxx", 0, 0);
        p.opcode(0x31), rect(d, 0, 0, 2, 2);
    });
    EXPECT_EQ(pic.pixel(1, 1), 0u);
}

// One of each drawing opcode, for the damage tests.
std::string everyDrawingOpcode() {
    PictWriter p({0, 0, 6, 8});
    auto& d = p.data();
    // The cases run one after another in a single picture, so settings of one reach into the next.
    // That does no harm here, as the tests using this picture check no colours.
    for (const auto& c : kCases) c.ops(p, d);
    p.opcode(0x2B), d.u8(1), d.u8(1), d.u8(2), d.bytes("ab");
    p.opcode(0x2A), d.u8(3), d.u8(1), d.bytes("c");
    p.opcode(0x12), d.u16(2), d.u32(0), d.u32(0), d.u16(1), d.u16(2), d.u16(3);
    p.opcode(0x0F), d.u32(30);
    p.opcode(0x1D), d.u16(1), d.u16(2), d.u16(3);
    // The first opcode has no operands, so the next one follows directly.
    p.opcode(0x1C), p.opcode(0x33), rect(d, 0, 0, 2, 2);
    p.opcode(0x1F), d.u16(1), d.u16(2), d.u16(3);
    Picture img(2, 2);
    p.quickTime("png ", 2, 2, 24, EncodePng(img), 1, 1, 1);
    return p.finish();
}

TEST(PictDrawTest, EveryOpcodeCutShortGivesAPictureOrAReason) {
    const std::string full = everyDrawingOpcode();
    ASSERT_TRUE(DecodePict(full));
    // A cut may fall inside an opcode, an operand or the embedded PNG. Either outcome is allowed,
    // but a refusal must carry a reason and a picture must keep the width of its frame.
    for (size_t n = 0; n < full.size(); ++n) {
        auto pic = DecodePict(std::string_view(full).substr(0, n));
        if (!pic) {
            EXPECT_FALSE(pic.error().text.empty());
            continue;
        }
        EXPECT_EQ(pic->width(), 8);
    }
    // Cut inside the first shape: nothing drawn yet, so the reason names it.
    PictWriter p({0, 0, 6, 8});
    // Only 4 of the rectangle's 8 bytes are written, so the read falls short.
    p.opcode(0x0051), p.data().u32(0);
    const std::string cut = p.finish();
    auto pic = DecodePict(std::string_view(cut).substr(0, cut.size() - 2));
    ASSERT_FALSE(pic);
    EXPECT_EQ(pic.error().text, "opcode 0x0051 runs past the end of the picture");
}

TEST(PictDrawTest, DamagedRegionsAndPolygonsAreRefusedByTheirOpcode) {
    const std::pair<unsigned, std::string> cases[] = {
        {0x0081, std::string("\x00\x04\x00\x00", 4)},  // a region smaller than its header
        {0x0071, std::string("\x00\x02", 2)},          // a polygon without its box
        {0x0001, std::string("\x00\x09", 2)},          // a clip region of 9 bytes
    };
    for (const auto& [op, data] : cases) {
        PictWriter p({0, 0, 6, 8});
        p.opcode(op);
        // Nothing is drawn before the damaged opcode, so there is no partial picture to return and
        // the reason has to name that opcode.
        p.data().bytes(data);
        auto pic = DecodePict(p.finish());
        ASSERT_FALSE(pic) << op;
        char name[32];
        std::snprintf(name, sizeof name, "opcode 0x%04X", op);
        EXPECT_EQ(pic.error().text, std::string(name) + " runs past the end of the picture");
    }
}

TEST(PictDrawTest, ManyShapesDrawInBoundedWork) {
    PictWriter p({0, 0, 100, 100});
    // Painting each of the 100000 rectangles in full would touch 10000 pixels a time, a billion in
    // all. The test sets no time limit of its own and checks only that the picture still comes out
    // black.
    for (int i = 0; i < 100000; ++i) p.opcode(0x0031), rect(p.data(), 0, 0, 100, 100);
    auto pic = DecodePict(p.finish());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pixel(50, 50), 0u);
}

}  // namespace
}  // namespace kl
