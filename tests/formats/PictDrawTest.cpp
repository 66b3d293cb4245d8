// The drawing opcodes of pictures, each played on a small white frame and
// compared pixel by pixel: '#' black, '.' white, 'o' any other colour.
#include <gtest/gtest.h>

#include <functional>

#include "PictWriter.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using Ops = std::function<void(PictWriter&, ByteWriter&)>;

// Each row ends in a line break, the last one too, so the expected strings need it as well and a
// failed comparison prints as a picture.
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

// The frame is top, left, bottom, right: six rows of eight pixels. The ops get the writer for
// opcodes and its byte stream for operands, and both append to the same picture. A picture that
// does not decode is reported without ending the test, and a default Picture stands for it so that
// the later cases still run.
Picture play(const Ops& ops, QdRect frame = {0, 0, 6, 8}) {
    PictWriter pw(frame);
    pw.extendedHeader(frame);
    ops(pw, pw.data());
    auto pic = DecodePict(pw.finish());
    EXPECT_TRUE(pic) << (pic ? "" : pic.error().text);
    return pic ? *pic : Picture();
}

// The order is that of QuickDraw, top before left. Bottom and right are exclusive: 1, 2, 3, 5
// covers rows 1-2 and columns 2-4. The same four numbers also serve as the two end points of a
// line, each with its vertical part first.
void rect(ByteWriter& d, int top, int left, int bottom, int right) {
    d.s16(top), d.s16(left), d.s16(bottom), d.s16(right);
}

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
         // Black goes into columns 0-3, then rows 1-2 are erased from column 1 to 6. The last
         // opcode has no operands and inverts that same rectangle, which is all white by then, so
         // it turns black.
         p.opcode(0x31), rect(d, 0, 0, 6, 4);
         p.opcode(0x32), rect(d, 1, 1, 3, 7);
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
         // One byte per pattern row, highest bit leftmost, a set bit black: 0xAA is 10101010 and
         // gives "#.#.#.#.", and 0x55 gives the row below it.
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
         // The size counts itself: 2 bytes, 8 for the bounding rectangle and 4 for each of the
         // four points, 26 in all.
         p.opcode(0x71), d.u16(10 + 4 * 4), rect(d, 0, 0, 6, 6);
         // Points are vertical first, and the last repeats the first to close the triangle. Pixels
         // whose centre lies right on the slanted edge stay white, so row 0 is empty and row 5 has
         // five black pixels.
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
         // A line flips coverage from its row downwards and leaves the rest as it was. Flipping
         // [2, 6) at row 4 adds to the [0, 2) still on from row 0, which makes [0, 6).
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
         // The From forms start where the line before ended, here at row 0, column 3, so the order
         // of these four opcodes matters.
         p.opcode(0x21), d.s16(3), d.s16(3);
         // The start point is vertical first, but the short offsets are horizontal first, as
         // signed bytes: -2 and 0 go from column 7 to column 5 along row 5. The next line then
         // goes five rows up from there.
         p.opcode(0x22), d.s16(5), d.s16(7), d.u8(uint8_t(-2)), d.u8(0);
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
         // Each mode paints columns 2-5 of its own row, half over black and half over white. Xor
         // turns the black half white and the white half black, bic clears both, or blackens both,
         // and notPatCopy puts down the inverse of the black pattern, which is white.
         const int modes[] = {10, 11, 9, 12};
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
         // The size is 2 + 8 bytes of header, three lines of four 16-bit words, and the closing
         // word: 36.
         p.opcode(0x01), d.u16(10 + 3 * 8 + 2), rect(d, 0, 0, 6, 8);  // two blocks, corner to corner
         d.s16(0), d.s16(0), d.s16(4), d.s16(0x7FFF);
         // Flipping [0, 8) at row 3 turns [0, 4) off and [4, 8) on in one line. The line at row 6
         // turns the second block off again.
         d.s16(3), d.s16(0), d.s16(8), d.s16(0x7FFF);
         d.s16(6), d.s16(4), d.s16(8), d.s16(0x7FFF);
         d.s16(0x7FFF);
         // Paints the whole frame, so the shape that appears is the clip region alone.
         p.opcode(0x31), rect(d, 0, 0, 6, 8);
     },
     "####....\n"
     "####....\n"
     "####....\n"
     "....####\n"
     "....####\n"
     "....####\n"},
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
    // Every case plays into a new picture, so a pen, pattern, clip or origin set by one cannot
    // reach the next.
    for (const auto& c : kCases) EXPECT_EQ(ascii(play(c.ops)), c.expect) << c.name;
}

}  // namespace
}  // namespace kl
