// The masked draw by runs and the copy of changed pixels, held against the
// plain pixel-by-pixel rules on masks of every kind of run and at every edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ReferenceBlit.h"

namespace kl::test {
namespace {

// The same size and seed give the same pixels, which the tests rely on to build equal pictures
// twice. The product is unsigned, so its overflow wraps harmlessly.
Picture Pattern(int w, int h, uint32_t seed) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, (uint32_t(x * 7 + y * 13 + 1) * 2654435761u) ^ seed);
    return p;
}

// Mask levels by position: each case a different mix of runs.
using MaskRule = std::function<uint8_t(int x, int y)>;

struct MaskCase {
    const char* name;
    // Level 0 draws the pixel in full, 255 leaves the destination as it is, and values between
    // blend.
    MaskRule level;  // null: no mask
};

// Other tests pick entries by index (3 is "mixed runs", 5 is "every level"), so add new cases at
// the end. In row 0 of "mixed runs" a 17-pixel sprite has 3 clear pixels, 6 opaque, 2 at level 90,
// 4 opaque and 2 clear.
const MaskCase kMasks[] = {
    {"no mask", nullptr},
    {"opaque", [](int, int) { return uint8_t(0); }},
    {"clear", [](int, int) { return uint8_t(255); }},
    {"mixed runs", [](int x, int y) { return uint8_t(x < 3 ? 255 : x < 9 ? 0 : x < 11 ? 90 + y : x < 15 ? 0 : 255); }},
    {"runs ending at the edges", [](int x, int y) { return uint8_t((x + y) % 7 < 3 ? 0 : (x + y) % 7 < 5 ? 255 : 1); }},
    {"every level", [](int x, int y) { return uint8_t((x * 37 + y * 11) % 256); }},
    {"noise", [](int x, int y) { return uint8_t((x ^ y) & 1 ? 0 : (x * y) % 3 ? 255 : 128); }},
    {"long blended spans", [](int x, int y) { return uint8_t(x < y % 4 ? 0 : 1 + (x * 29 + y * 7) % 254); }},
    {"short blended spans one pixel apart",
     [](int x, int y) { return uint8_t(x % 4 == 0 ? 60 + x : x % 4 == 1 ? 0 : x % 4 == 2 ? 200 - x - y : 255); }},
    {"blended spans of one to five pixels", [](int x, int y) { return uint8_t(x % (y % 5 + 3) < y % 5 + 1 ? 7 + x : 0); }},
    {"noise of every level", [](int x, int y) { return uint8_t((x * 113 + y * 71 + x * y) % 256); }},
};

Picture Sprite(const MaskCase& m, int w, int h) {
    Picture s = Pattern(w, h, 0x5a5a5a);
    // With a null rule mask() is not called at all, so the "no mask" sprite is drawn without one,
    // unlike "opaque", which has a mask of zeros.
    if (m.level) {
        auto& mask = s.mask();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask[size_t(y) * w + x] = m.level(x, y);
    }
    return s;
}

// Where the sprite's top left corner goes, and the clip, both in destination coordinates. At (-16,
// 29) just one pixel lands: column 16 of the sprite's row 0, at (0, 29).
struct Place {
    const char* name;
    int x, y;
    Rect clip;
};

// The destination is 40 x 30, the sprite 17 x 9.
const Place kPlaces[] = {
    {"inside", 10, 10, {0, 0, 40, 30}},
    {"cut on the left", -5, 10, {0, 0, 40, 30}},
    {"cut on the right", 30, 10, {0, 0, 40, 30}},
    {"cut at the top", 10, -4, {0, 0, 40, 30}},
    {"cut at the bottom", 10, 25, {0, 0, 40, 30}},
    {"cut at two corners", -16, 29, {0, 0, 40, 30}},
    {"far outside", 1 << 30, -(1 << 30), {0, 0, 40, 30}},
    {"clip inside the sprite", 10, 10, {13, 12, 9, 4}},
    {"clip of one column", 10, 10, {20, 0, 1, 30}},
    {"clip across the left edge", 0, 0, {-3, 2, 8, 5}},
};

TEST(PictureBlit, MaskedDrawMatchesThePixelRules) {
    for (const MaskCase& m : kMasks)
        for (const Place& p : kPlaces) {
            // A fresh sprite for each pair of mask and place, so the first draw below can't profit
            // from runs kept by an earlier pair.
            const Picture src = Sprite(m, 17, 9);
            // Both start from the same pattern, not from blank pictures, so a write to a pixel
            // that the mask or the clip should spare shows up as a difference.
            Picture want = Pattern(40, 30, 0x0f0f0f), got = want;
            ReferenceDraw(want, src, p.x, p.y, p.clip);
            got.draw(src, p.x, p.y, p.clip);
            // A second draw uses the runs kept from the first.
            Picture again = Pattern(40, 30, 0x0f0f0f);
            again.draw(src, p.x, p.y, p.clip);
            EXPECT_TRUE(got == want) << m.name << ", " << p.name;
            EXPECT_TRUE(again == want) << m.name << ", " << p.name;
        }
}

TEST(PictureBlit, ChangingTheMaskAfterADrawIsSeenByTheNext) {
    using Change = std::function<void(Picture&)>;
    const std::pair<const char*, Change> changes[] = {
        {"fillMask", [](Picture& s) { s.fillMask(255); }},
        {"mask written", [](Picture& s) { s.mask()[3] = 0x40; }},
        {"drawIntoMask", [](Picture& s) { s.drawIntoMask(Pattern(5, 5, 0), 2, 2); }},
        {"dropMask", [](Picture& s) { s.dropMask(); }},
        {"resize", [](Picture& s) { s.resize(20, 5, {1, 2, 3}); }},
        {"assigned", [](Picture& s) { s = Sprite(kMasks[5], 17, 9); }},
    };
    // The order matters: the first draw makes the sprite keep the runs of its old mask, then the
    // change makes them stale. If they were still used, the second draw would differ from the
    // reference. In "mask written", for example, pixel 3 goes from opaque to level 0x40, so it
    // must now blend.
    for (const auto& [name, change] : changes) {
        Picture src = Sprite(kMasks[3], 17, 9);
        Picture first(40, 30);
        // The result is not looked at; this draw is here for the runs it leaves in src.
        first.draw(src, 4, 4);
        change(src);
        Picture want = Pattern(40, 30, 1), got = want;
        ReferenceDraw(want, src, 4, 4, want.bounds());
        got.draw(src, 4, 4);
        EXPECT_TRUE(got == want) << name;
    }
}

TEST(PictureBlit, StampChangesWithTheContentAndNotOtherwise) {
    Picture p = Pattern(8, 8, 3);
    const uint64_t s0 = p.stamp();
    EXPECT_EQ(p.stamp(), s0);
    const Picture copy = p;
    EXPECT_EQ(copy.stamp(), s0);  // the same content
    // Equal pixels built separately still get another stamp. Equal stamps therefore mean the same
    // content, but different stamps don't prove that the pixels differ.
    Picture other = Pattern(8, 8, 3);
    EXPECT_NE(other.stamp(), s0);
    const std::pair<const char*, std::function<void(Picture&)>> changes[] = {
        {"setPixel", [](Picture& q) { q.setPixel(1, 1, 0); }},
        {"pixels", [](Picture& q) { q.pixels()[0] = 1; }},
        {"fill", [](Picture& q) { q.fill({0, 0, 2, 2}, {}); }},
        {"draw", [](Picture& q) { q.draw(Picture(2, 2), 0, 0); }},
        {"copyRect", [](Picture& q) { q.copyRect(Picture(2, 2), {0, 0, 2, 2}, 0, 0); }},
        {"invertInside", [](Picture& q) { q.invertInside({0, 0, 4, 4}); }},
        {"mask", [](Picture& q) { q.fillMask(7); }},
    };
    for (const auto& [name, change] : changes) {
        // The copy begins with stamp s0, so each change is measured alone and p stays as it was
        // for the next.
        Picture q = p;
        change(q);
        EXPECT_NE(q.stamp(), s0) << name;
    }
}

TEST(PictureBlit, ResizeKeepsTheTopLeftAndFillsTheRest) {
    struct Case {
        const char* name;
        int fromW, fromH, toW, toH;
    };
    const Case cases[] = {
        {"fewer rows", 9, 7, 9, 4},        {"more rows", 9, 7, 9, 12},   {"narrower", 9, 7, 5, 7},
        {"wider and lower", 9, 7, 13, 3}, {"from nothing", 0, 0, 6, 5}, {"to nothing", 9, 7, 0, 0},
        {"far fewer rows", 9, 40, 9, 2},  {"rows after none", 9, 0, 9, 3},
    };
    const Color fill{1, 2, 3};
    for (const Case& c : cases) {
        const Picture old = Pattern(c.fromW, c.fromH, 4);
        Picture p = old;
        // Gives the picture a mask, so that hasMask() below shows resize dropping it. The stamp is
        // read after this, since fillMask changes it too.
        p.fillMask(9);
        const uint64_t before = p.stamp();
        p.resize(c.toW, c.toH, fill);
        ASSERT_EQ(p.width(), c.toW) << c.name;
        ASSERT_EQ(p.height(), c.toH) << c.name;
        EXPECT_FALSE(p.hasMask()) << c.name;
        EXPECT_NE(p.stamp(), before) << c.name;
        // For "wider and lower", 9 x 7 to 13 x 3, columns 0 to 8 must keep their old pixels and
        // columns 9 to 12 take the fill. The old picture is read only within its own size.
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x)
                ASSERT_EQ(p.pixel(x, y), x < c.fromW && y < c.fromH ? old.pixel(x, y) : toRgb(fill))
                    << c.name << " at " << x << "," << y;
    }
}

TEST(PictureBlit, CopyOfChangesWritesWhatACopyWritesAndBoundsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;  // pixels of src that differ
        Rect from;
        int x, y;
        // The smallest rectangle around the changed pixels that were written, in destination
        // coordinates; all zeros if none was. In "shifted", (5, 5) and (8, 6) move by (3, 2) to
        // (8, 7) and (11, 8), which gives 4 x 2 at (8, 7). In "cut at the destination's edge",
        // column 28 would land at 33, beyond the width of 32.
        Rect box;
    };
    const Case cases[] = {
        {"nothing changed", {}, {0, 0, 30, 20}, 0, 0, {0, 0, 0, 0}},
        {"one pixel", {{4, 7}}, {0, 0, 30, 20}, 0, 0, {4, 7, 1, 1}},
        {"two corners", {{0, 0}, {29, 19}}, {0, 0, 30, 20}, 0, 0, {0, 0, 30, 20}},
        {"shifted", {{5, 5}, {8, 6}}, {0, 0, 30, 20}, 3, 2, {8, 7, 4, 2}},
        {"outside the copied part", {{1, 1}}, {10, 10, 5, 5}, 10, 10, {0, 0, 0, 0}},
        {"cut at the destination's edge", {{28, 3}}, {0, 0, 30, 20}, 5, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Picture base = Pattern(30, 20, 9);
        Picture src = base;
        // Flipping the top bit of each colour channel makes the pixel differ whatever its value
        // was.
        for (auto [x, y] : c.changed) src.setPixel(x, y, base.pixel(x, y) ^ 0x808080u);
        Picture want(32, 22), got(32, 22);
        // The destination shows base; then src, where it differs, replaces it.
        want.copyRect(base, c.from, c.x, c.y);
        // copyRectChanges writes only where src differs from what is taken to be there already, so
        // got must show base at the same place first.
        got.copyRect(base, c.from, c.x, c.y);
        want.copyRect(src, c.from, c.x, c.y);
        const Rect box = got.copyRectChanges(src, c.from, c.x, c.y);
        EXPECT_TRUE(got == want) << c.name;
        EXPECT_EQ(std::to_string(box.left) + "," + std::to_string(box.top) + "," + std::to_string(box.width) + "," +
                      std::to_string(box.height),
                  std::to_string(c.box.left) + "," + std::to_string(c.box.top) + "," + std::to_string(c.box.width) +
                      "," + std::to_string(c.box.height))
            << c.name;
    }
}

TEST(PictureBlit, CopyOfChangesIntoATwinWritesBothAlike) {
    // The twin shows the destination at (tx, ty) and holds other pixels
    // around it; afterwards it shows the destination there again, its other
    // pixels untouched, and it changed only where the destination did.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;
        int twinW, twinH, tx, ty;
    };
    // Each case with changes has at least one that lands in the twin, as the stamp check at the
    // end needs. In "twin beyond the left edge", (0, 3) falls at column -5 and is lost, but (12,
    // 3) falls at (7, 4).
    const Case cases[] = {
        {"inside the twin", {{4, 7}, {20, 15}}, 40, 30, 5, 4},
        {"at the twin's origin", {{0, 0}, {29, 19}}, 32, 22, 0, 0},
        {"nothing changed", {}, 40, 30, 5, 4},
        {"twin too small: compared apart", {{4, 7}, {29, 19}}, 20, 15, 2, 1},
        {"twin beyond the left edge", {{0, 3}, {12, 3}}, 40, 30, -6, 0},
    };
    for (const Case& c : cases) {
        const Picture base = Pattern(30, 20, 9);
        Picture src = base;
        for (auto [x, y] : c.changed) src.setPixel(x, y, base.pixel(x, y) ^ 0x808080u);
        // The 30 x 20 base sits at (1, 1), which leaves a border of one pixel around it in the 32
        // x 22 area.
        Picture area(32, 22), twin(c.twinW, c.twinH);
        area.copyRect(base, base.bounds(), 1, 1);
        twin.fillAll({1, 2, 3});
        twin.copyRect(area, area.bounds(), c.tx, c.ty);
        // The expected twin is made the long way: the changes go into a copy of the area by the
        // plain overload, then that whole copy goes into a copy of the twin.
        Picture want = twin;
        Picture plain = area;
        const Rect plainBox = plain.copyRectChanges(src, src.bounds(), 1, 1);
        want.copyRect(plain, plain.bounds(), c.tx, c.ty);
        // Read after the twin is set up, so that only the call below can change it. With nothing
        // to write, the stamp must stay the same.
        const uint64_t twinStamp = twin.stamp();
        const Rect box = area.copyRectChanges(src, src.bounds(), 1, 1, twin, c.tx, c.ty);
        EXPECT_TRUE(area == plain) << c.name;
        EXPECT_TRUE(twin == want) << c.name;
        EXPECT_TRUE(box == plainBox) << c.name;
        EXPECT_EQ(twin.stamp() != twinStamp, box.width > 0) << c.name;
    }
}

}  // namespace
}  // namespace kl::test
