// The saturating conversion of script numbers to whole numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/Numbers.h"

namespace kl {
namespace {

TEST(Numbers, ConversionsToWholeNumbersSaturateAndNaNIsZero) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
    const int64_t lmax = std::numeric_limits<int64_t>::max(), lmin = std::numeric_limits<int64_t>::min();
    // Each row gives the expected result of both conversions, because the two saturate at
    // different sizes. Fractions are cut toward zero, so -2.9 gives -2, not -3. 1e10 is too large
    // for int yet fits int64_t, while 9.3e18 lies just above the int64_t maximum of about 9.22e18
    // and is clamped in both.
    struct Case {
        double v;
        int asInt;
        int64_t asInt64;
    } cases[] = {
        {0, 0, 0},           {2.9, 2, 2},          {-2.9, -2, -2},       {nan, 0, 0},
        {-1e10, imin, -10000000000}, {1e10, imax, 10000000000}, {inf, imax, lmax}, {-inf, imin, lmin},
        {1e300, imax, lmax}, {-1e300, imin, lmin}, {9.3e18, imax, lmax}, {-9.3e18, imin, lmin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.v), c.asInt) << c.v;
        EXPECT_EQ(TruncToInt64(c.v), c.asInt64) << c.v;
    }
}

}  // namespace
}  // namespace kl
