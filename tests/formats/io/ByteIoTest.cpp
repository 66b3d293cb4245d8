/*
 * Checks reading and writing of binary fields against byte strings worked out by hand. A reader
 * moves through its bytes with each call, so the order of the calls in a test is the layout of its
 * data. Data that runs short either stops the reader, which keeps the first problem for later
 * asking, or throws a DataError, depending on the mode given at construction. A writer appends
 * field by field, can overwrite an earlier field in place, and throws a WriteError for a value out
 * of range.
 */
#include <gtest/gtest.h>

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"

namespace kl {
namespace {

TEST(ByteReaderTest, ReadsBigAndLittleEndianItems) {
    // The bytes split as 01, 02 03, 04 05 06, 07 08, FF FE, 02 01. The little-endian reads swap
    // their pair, so 07 08 gives 0x0807; FF FE read as signed is -2.
    ByteReader r(std::string_view("\x01\x02\x03\x04\x05\x06\x07\x08\xFF\xFE\x02\x01", 12));
    EXPECT_EQ(r.u8("a"), 0x01u);
    EXPECT_EQ(r.u16("b"), 0x0203u);
    EXPECT_EQ(r.u24("c"), 0x040506u);
    EXPECT_EQ(r.u16le("d"), 0x0807u);
    EXPECT_EQ(r.s16("e"), -2);
    EXPECT_EQ(r.u16le("f"), 0x0102u);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.problem(), "");
}

// A codec's reader stops at the first item that does not fit, names it, and
// gives zeros from then on.
TEST(ByteReaderTest, StopModeNamesTheFirstItemThatDidNotFit) {
    ByteReader r(std::string_view("\x00\x03" "ab", 4), "the picture");
    EXPECT_EQ(r.u16("the count"), 3u);
    // Two bytes are left where three are asked for: the result is empty, not the partial "ab".
    EXPECT_EQ(r.bytes(3, "the name"), "");
    EXPECT_FALSE(r.ok());
    // This read fails as well, yet the problem below still names the earlier field. Nothing
    // remains either, although "ab" was never handed out.
    EXPECT_EQ(r.u32("the size"), 0u);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.problem(), "the name runs past the end of the picture");

    ByteReader unnamed(std::string_view("\x01", 1));
    unnamed.u16();
    EXPECT_EQ(unnamed.problem(), "the data runs past the end of the data");
}

TEST(ByteReaderTest, ThrowModeRaisesDataErrorWithWhereAndWhat) {
    ByteReader r(std::string_view("\x02" "abc", 4), "the file", ByteReader::OnShort::Throw);
    r.setWhere("sprite 2");
    // The length byte 2 takes "ab" and leaves one byte, too few for the u16 that follows.
    EXPECT_EQ(r.pstring("the name"), "ab");
    try {
        r.u16("the picture");
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.where, "sprite 2");
        EXPECT_EQ(e.problem, "the picture runs past the end of the file");
        // The outer place goes in front in the returned error; e itself keeps "sprite 2", as the
        // message below shows.
        EXPECT_EQ(e.within("card 1").where, "card 1, sprite 2");
        EXPECT_EQ(e.message(), "kestrelite.dat is damaged: sprite 2: the picture runs past the end of the file.");
    }
}

TEST(ByteReaderTest, OptionalFieldsReadZeroOnlyAtTheEnd) {
    ByteReader whole(std::string_view("\x07", 1), "the record", ByteReader::OnShort::Throw);
    EXPECT_EQ(whole.optU8("the flags"), 7u);
    EXPECT_EQ(whole.optU24("the script"), 0u);  // the record stops before it: an older record
    ByteReader cut(std::string_view("\x07\x00", 2), "the record", ByteReader::OnShort::Throw);
    cut.optU8("the flags");
    EXPECT_THROW(cut.optU24("the script"), DataError);  // cut in the middle: damage
}

TEST(ByteWriterTest, WritesEachWidthAndOrder) {
    enum Op : unsigned { End = 0x00FF };
    ByteWriter w;
    w.u8(0xAB);
    w.u16(End);
    w.u24(0x010203);
    w.u32(0xDEADBEEFu);
    w.u16le(0x0102);
    w.u32le(0x01020304);
    w.s16(-2);
    w.block("hi", 1, "a name");
    w.alignEven();
    // Offset 1 is just after the u8, so this replaces the 00 FF written for End.
    w.patch16(1, 0x1234);
    // The fields up to "hi" take 21 bytes, so alignEven adds one zero to make 22. The explicit
    // length keeps that zero in the comparison.
    EXPECT_EQ(w.take(), std::string("\xAB\x12\x34\x01\x02\x03\xDE\xAD\xBE\xEF\x02\x01\x04\x03\x02\x01\xFF\xFE\x02hi\0", 22));
}

// A value that does not fit its field is an error naming the field, never a
// silently cut number.
TEST(ByteWriterTest, AValueThatDoesNotFitItsFieldIsAnError) {
    const struct {
        void (*write)(ByteWriter&);
        const char* message;
    } cases[] = {
        {[](ByteWriter& w) { w.u8(256, "the flags"); }, "a card: the flags does not fit (the limit is 255)"},
        {[](ByteWriter& w) { w.u8(-1, "the flags"); }, "a card: the flags does not fit (the limit is 255)"},
        {[](ByteWriter& w) { w.u16(70000, "the width"); }, "a card: the width does not fit (the limit is 65535)"},
        {[](ByteWriter& w) { w.u24(1 << 24, "a script"); }, "a card: a script does not fit (the limit is 16777215)"},
        {[](ByteWriter& w) { w.u32(uint64_t(1) << 32, "a length"); },
         "a card: a length does not fit (the limit is 4294967295)"},
        {[](ByteWriter& w) { w.u16le(-5, "a tag"); }, "a card: a tag does not fit (the limit is 65535)"},
        {[](ByteWriter& w) { w.s16(40000, "the top"); },
         "a card: the top does not fit (the range is -32768 to 32767)"},
        {[](ByteWriter& w) { w.block(std::string(256, 'x'), 1, "the caption"); },
         "a card: the caption does not fit (the limit is 255)"},
        {[](ByteWriter& w) { w.patch16(0, 65536, "the size"); }, "a card: the size does not fit (the limit is 65535)"},
    };
    for (const auto& c : cases) {
        ByteWriter w("a card");
        // Gives the patch16 case two bytes at offset 0 to overwrite, so that the value is what
        // fails there.
        w.u16(0);
        try {
            c.write(w);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const WriteError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    ByteWriter unnamed;
    EXPECT_THROW(unnamed.u8(300), WriteError);
}

}  // namespace
}  // namespace kl
