// Filled rectangles of every width, cut to the picture: exactly their pixels change.
#include <gtest/gtest.h>

#include "graphics/Picture.h"

namespace kl {
namespace {

TEST(PictureFill, RectanglesOfEveryWidthCutToThePicture) {
    // The last three change nothing: one has no width, one begins just past the right edge, and
    // one ends just above the top.
    const Rect cases[] = {{3, 2, 1, 5}, {0, 0, 2, 9}, {9, 1, 4, 3}, {4, 4, 5, 1}, {-3, -2, 6, 4},
                          {7, 7, 20, 20}, {-1, 3, 13, 2}, {2, 2, 0, 4}, {12, 0, 3, 3}, {5, -4, 3, 4}};
    for (const Rect& r : cases) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << " " << r.width << "x" << r.height);
        Picture p(12, 9);
        p.fill({0, 0, 12, 9}, {1, 2, 3});
        p.fill(r, {200, 100, 50});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // Tested against the uncut rectangle, as the loops visit only pixels of the
                // picture. For {-3, -2, 6, 4} that leaves columns 0 to 2 of rows 0 and 1.
                const bool in = x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
                ASSERT_EQ(p.pixel(x, y), in ? 0xC86432u : 0x010203u) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace kl
