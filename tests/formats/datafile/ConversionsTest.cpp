/*
 * Checks the helpers that turn the raw byte strings of a data file into numbers, colours, flags
 * and pictures. Short input is not an error for numbers and colours: absent bytes count in a fixed
 * way. Pictures are written and read back, and bytes that are no picture give null.
 */
#include <gtest/gtest.h>

#include "formats/datafile/Conversions.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"

using namespace kl;
using namespace std::string_literals;

TEST(Conversions, NumbersAreBigEndianAndNeverNegative) {
    struct Case {
        std::string bytes;
        int shortValue, mediumValue;
    } cases[] = {
        {"\x01\x00"s, 256, 65536},
        {"\xFF\xFF"s, 65535, 16777215},
        {"\x00\x01\x00"s, 0, 256},         // StringToShort reads the first and the last byte
        {"\xFF\xFF\xFF"s, 65535, 16777215},
        {"\x07"s, 7 * 257, 7 * 65536 + 7},  // one byte b: b * 257
        {""s, 0, 0},
    };
    // In a two-byte medium value the second byte is both middle and last: FF FF gives 255 * 65536
    // + 255 * 256 + 255 = 16777215. With a single byte the middle counts as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Conversions::StringToShort(c.bytes), c.shortValue) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Conversions::StringToMedium(c.bytes), c.mediumValue) << testing::PrintToString(c.bytes);
    }
}

TEST(Conversions, ColourAndFlags) {
    EXPECT_EQ(Conversions::StringToColor("\x00\x80\xFF"s), (Color{0, 128, 255}));
    EXPECT_EQ(Conversions::StringToColor("\x05"s), (Color{5, 0, 0}));
    // Bits are numbered from 1 at the highest, so bit n has the mask 1 << (8 - n); bit 3 is 0x20.
    EXPECT_TRUE(Conversions::NthBit(0x80, 1));
    EXPECT_TRUE(Conversions::NthBit(0x01, 8));
    EXPECT_FALSE(Conversions::NthBit(0x7F, 1));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(Conversions::NthBit(0xFF, n)) << n;
        EXPECT_EQ(Conversions::NthBit(1 << (8 - n), n), true) << n;
        EXPECT_EQ(Conversions::NthBit(0xFF ^ (1 << (8 - n)), n), false) << n;
    }
    EXPECT_EQ(UniqueMethods::BooleanTo1(true), "1");
    EXPECT_EQ(UniqueMethods::BooleanTo1(false), "0");
}

TEST(Conversions, Pictures) {
    EXPECT_EQ(Conversions::PictureToString(nullptr), "");
    EXPECT_EQ(Conversions::StringToPicture("", false), nullptr);
    EXPECT_EQ(Conversions::StringToPicture("not a picture at all", false), nullptr);

    // Width and height differ and the one coloured pixel is in the last corner, so swapped axes or
    // a lost last row would show.
    auto pic = std::make_shared<Picture>(3, 2);
    pic->setPixel(2, 1, 0xABCDEF);
    std::string data = Conversions::PictureToString(pic);
    EXPECT_EQ(data, EncodePict(*pic));
    PicturePtr back = Conversions::StringToPicture(data, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, *pic);
    // With flag true the bytes are an image file (PNG), not PICT data.
    EXPECT_EQ(Conversions::StringToPicture(data, true), nullptr);
    PicturePtr fromPng = Conversions::StringToPicture(EncodePng(*pic), true);
    ASSERT_NE(fromPng, nullptr);
    EXPECT_EQ(*fromPng, *pic);
}
