// Pictures decoded into the pixel store of a picture gone: what no opcode
// drew on is white, whatever the store held, however the drawing went.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/pict/PictWriter.h"
#include "formats/pict/Pict.h"
#include "graphics/PixelPool.h"

namespace kl {
namespace {

using test::PictWriter;
using test::QdRect;
using test::Row;

// Large enough for its store to be pooled.
constexpr int kSide = 200;
constexpr QdRect kFrame{0, 0, kSide, kSide};
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kStale = 0x5A1E00;  // what the stores held

// Pixel (x, y) of image k: never white, different at every place of it.
uint32_t Shade(int k, int x, int y) { return uint32_t(k * 60 + 1) << 16 | uint32_t(x & 255) << 8 | uint32_t(y & 255); }

// The pool holds stores of the frame's size full of kStale, and nothing
// else: the next picture of that size is made in one of them.
void StaleStores() {
    for (size_t n = PixelPool::kMinPixels; n <= PixelPool::kMaxPixels; n *= 2)
        while (PixelPool::take(n).capacity() > 0) {
        }
    std::vector<std::unique_ptr<Picture>> gone;
    for (size_t i = 0; i < PixelPool::kStores; ++i) {
        gone.push_back(std::make_unique<Picture>(kSide, kSide));
        gone.back()->fillAll(fromRgb(kStale));
    }
    gone.clear();
    ASSERT_EQ(PixelPool::kept(), PixelPool::kStores);
}

struct ImageSpec {
    int k;            // which image (its shade)
    QdRect at;        // drawn there one to one
    bool packed = true;
    const QdRect* region = nullptr;  // a mask region (DirectBitsRgn)
};

// A 32-bit image drawn with srcCopy; the size of what comes before its rows,
// so that a test can cut them short.
size_t Image(PictWriter& pw, const ImageSpec& s) {
    const int w = s.at.width(), h = s.at.height();
    pw.opcode(s.region ? 0x009B : 0x009A);
    pw.data().u32(0xFF);
    const QdRect bounds{0, 0, h, w};
    pw.pixMap(w * 4, bounds, s.packed ? 4 : 1, 32, 3);
    pw.rects(bounds, s.at);
    if (s.region) {
        pw.data().u16(10);
        pict::writeRect(pw.data(), *s.region);
    }
    const size_t start = pw.data().size();
    std::vector<Row> rows;
    for (int y = 0; y < h; ++y) {
        Row row;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = Shade(s.k, x, y);
            if (s.packed) row.push_back(uint8_t(p >> 16));
            else row.insert(row.end(), {0, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
        if (s.packed) {
            for (int x = 0; x < w; ++x) row.push_back(uint8_t(Shade(s.k, x, y) >> 8));
            for (int x = 0; x < w; ++x) row.push_back(uint8_t(Shade(s.k, x, y)));
        }
        rows.push_back(row);
    }
    pw.rows(rows, w * 4, s.packed);
    return start;
}

// The image's pixels in the expected picture, where inside lets them through.
void Expect(Picture& p, const ImageSpec& s, const std::function<bool(int, int)>& inside = nullptr,
            int rows = -1) {
    const int h = rows < 0 ? s.at.height() : rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < s.at.width(); ++x) {
            const int px = s.at.left + x, py = s.at.top + y;
            if (px < 0 || py < 0 || px >= p.width() || py >= p.height()) continue;
            if (inside && !inside(px, py)) continue;
            p.setPixel(px, py, Shade(s.k, x, y));
        }
}

bool In(const QdRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void Colour(PictWriter& pw, uint32_t rgb) {
    pw.opcode(0x001A);
    for (int s = 16; s >= 0; s -= 8) pw.data().u16(((rgb >> s) & 255) * 257);
}

void PaintRect(PictWriter& pw, const QdRect& r) {
    pw.opcode(0x0031);
    pict::writeRect(pw.data(), r);
}

void ClipTo(PictWriter& pw, const QdRect& r) {
    pw.opcode(0x0001);
    pw.data().u16(10);
    pict::writeRect(pw.data(), r);
}

void Text(PictWriter& pw, int x, int y, const std::string& s) {
    pw.opcode(0x0028);
    pw.data().u16(uint16_t(y));
    pw.data().u16(uint16_t(x));
    pw.data().u8(uint8_t(s.size()));
    pw.data().bytes(s);
}

Picture DecodeIntoStaleStore(const std::string& data) {
    StaleStores();
    auto pic = DecodePict(data);
    if (!pic) {
        ADD_FAILURE() << pic.error().text;
        return Picture();
    }
    return std::move(*pic);
}

void ExpectSame(const Picture& got, const Picture& want) {
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << "," << y;
}

struct Case {
    const char* what;
    std::function<void(PictWriter&)> draw;
    std::function<void(Picture&)> expect;  // onto a white picture
};

TEST(PictCanvasStoreTest, WhatNoOpcodeDrewIsWhite) {
    static const QdRect kRegion{30, 20, 90, 120};
    const ImageSpec whole{1, kFrame}, part{2, {40, 30, 90, 130}}, lower{2, {120, 0, 200, 200}};
    const ImageSpec over{3, {-10, -20, 60, 150}, false}, wideLow{1, {150, -50, 260, 260}, false};
    const ImageSpec masked{2, {10, 0, 110, 200}, true, &kRegion};
    const Case cases[] = {
        {"nothing drawn", [](PictWriter&) {}, [](Picture&) {}},
        {"one image over the whole frame", [&](PictWriter& pw) { Image(pw, whole); },
         [&](Picture& p) { Expect(p, whole); }},
        {"an image over part of the frame", [&](PictWriter& pw) { Image(pw, part); },
         [&](Picture& p) { Expect(p, part); }},
        {"an image of whole rows below the top", [&](PictWriter& pw) { Image(pw, lower); },
         [&](Picture& p) { Expect(p, lower); }},
        {"images reaching past the frame", [&](PictWriter& pw) { Image(pw, over), Image(pw, wideLow); },
         [&](Picture& p) { Expect(p, over), Expect(p, wideLow); }},
        {"a second image over the first", [&](PictWriter& pw) { Image(pw, whole), Image(pw, part); },
         [&](Picture& p) { Expect(p, whole), Expect(p, part); }},
        {"a clip of some whole rows",
         [&](PictWriter& pw) { ClipTo(pw, {50, 0, 120, kSide}), Image(pw, whole); },
         [&](Picture& p) { Expect(p, whole, [](int, int y) { return y >= 50 && y < 120; }); }},
        {"a clip of part of each row",
         [&](PictWriter& pw) { ClipTo(pw, {20, 60, 180, 140}), Image(pw, whole); },
         [&](Picture& p) { Expect(p, whole, [](int x, int y) { return In({20, 60, 180, 140}, x, y); }); }},
        {"an image through a mask region", [&](PictWriter& pw) { Image(pw, masked); },
         [&](Picture& p) { Expect(p, masked, [](int x, int y) { return In(kRegion, x, y); }); }},
        {"a fill before and after the image",
         [&](PictWriter& pw) {
             Colour(pw, 0x0000C0);
             PaintRect(pw, {0, 0, 60, 200});   // under the image's top, and the rows above it
             Image(pw, part);
             Colour(pw, 0xC00000);
             PaintRect(pw, {80, 100, 190, 190});  // over its corner, and rows below it
         },
         [&](Picture& p) {
             p.fill({0, 0, 200, 60}, fromRgb(0x0000C0));
             Expect(p, part);
             p.fill({100, 80, 90, 110}, fromRgb(0xC00000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictWriter pw(kFrame);
        c.draw(pw);
        Picture want(kSide, kSide);
        c.expect(want);
        ExpectSame(DecodeIntoStaleStore(pw.finish()), want);
    }
}

TEST(PictCanvasStoreTest, ImagesCutShortLeaveTheRowsNotReachedWhite) {
    // Rows stored as they are, so that the cut falls inside a known row.
    for (const ImageSpec& s : {ImageSpec{1, kFrame, false}, ImageSpec{2, {30, 10, 150, 190}, false}}) {
        SCOPED_TRACE(s.at.top);
        const int rowBytes = s.at.width() * 4;
        for (int rowsIn : {0, 1, 57}) {
            PictWriter pw(kFrame);
            const size_t start = Image(pw, s);
            const std::string data = pw.finish().substr(0, start + size_t(rowsIn * rowBytes + rowBytes / 2));
            Picture want(kSide, kSide);
            Expect(want, s, nullptr, rowsIn);
            ExpectSame(DecodeIntoStaleStore(data), want);
        }
    }
}

TEST(PictCanvasStoreTest, TextBeforeAndAfterAnImage) {
    const ImageSpec part{2, {40, 30, 90, 130}};
    // Where the text alone draws (black on white).
    PictWriter alone(kFrame);
    Text(alone, 20, 50, "Under");
    Text(alone, 20, 100, "Over");
    const Picture text = DecodeIntoStaleStore(alone.finish());
    int inked = 0;
    for (uint32_t px : text.pixels()) inked += px == kBlack;
    ASSERT_GT(inked, 0);

    // "Under" (across the image's top rows) before the image, "Over" after it.
    PictWriter pw(kFrame);
    Text(pw, 20, 50, "Under");
    Image(pw, part);
    Text(pw, 20, 100, "Over");
    Picture want = text;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (y >= 60) want.setPixel(x, y, kWhite);  // "Over" comes after the image
    Expect(want, part);
    for (int y = 60; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (text.pixel(x, y) == kBlack) want.setPixel(x, y, kBlack);
    ExpectSame(DecodeIntoStaleStore(pw.finish()), want);
}

TEST(PictCanvasStoreTest, InvertedAndHighlightedAreasOfUnwrittenRows) {
    // Inverting white gives black; the highlight swaps white for its colour
    // (the system's, 0xCCCCFF).
    PictWriter pw(kFrame);
    const ImageSpec part{1, {100, 0, 150, 200}};
    Image(pw, part);
    pw.opcode(0x0033);  // InvertRect
    pict::writeRect(pw.data(), {80, 10, 120, 50});
    pw.opcode(0x001C);  // HiliteMode
    pw.opcode(0x0033);
    pict::writeRect(pw.data(), {10, 100, 20, 120});
    Picture want(kSide, kSide);
    Expect(want, part);
    for (int y = 80; y < 120; ++y)
        for (int x = 10; x < 50; ++x) want.setPixel(x, y, ~want.pixel(x, y) & 0xFFFFFF);
    want.fill({100, 10, 20, 10}, fromRgb(0xCCCCFF));
    ExpectSame(DecodeIntoStaleStore(pw.finish()), want);
}

}  // namespace
}  // namespace kl
