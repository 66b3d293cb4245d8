/*
 * Opens a game at each window size and has CheckLayouts compare its ten cards with the offset
 * table, then repeats the largest and smallest sizes with plain numbers. The size has to be set
 * before Open, and ChangeCard has to follow an edit of a card for the new layout to show.
 */
#include <gtest/gtest.h>

#include "presentation/LayoutCases.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

class Layout : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Layout, WindowButtonsFieldAndPictureAreaOfEveryButtonCount) {
    TestGame g(10);
    g.game.settings.WindowSize = GetParam().windowSize;
    g.w().Open();
    CheckLayouts(g.w(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllSizes, Layout, ::testing::ValuesIn(kSizes), SizeName);

// Literal totals back up the offsets of kSizes: at size 3 the width is 550 + 2 * 125 = 800, at
// size 0 it is 550 - 2 * 21 = 508.
TEST(LayoutNumbers, LargestAndSmallestWindows) {
    TestGame big(2);
    big.game.settings.WindowSize = 3;
    big.w().Open();
    big.card(1).NumButtons = 1;
    big.w().ChangeCard(1);
    EXPECT_EQ(big.platform.window().geometry().width, 800);
    EXPECT_EQ(big.platform.window().geometry().height, 431);
    EXPECT_EQ(big.w().PictureWidth, 392);
    EXPECT_EQ(big.w().PictureHeight, 361);
    big.w().ChangeCard(2);
    EXPECT_EQ(big.platform.window().geometry().height, 371);  // 60 lower without buttons
    big.card(1).WidePicture = true;
    big.w().ChangeCard(1);
    EXPECT_EQ(big.w().PictureWidth, 790);

    TestGame small(1);
    small.game.settings.WindowSize = 0;
    small.w().Open();
    small.card(1).NumButtons = 1;
    small.w().ChangeCard(1);
    EXPECT_EQ(small.platform.window().geometry().width, 508);
    EXPECT_EQ(small.platform.window().geometry().height, 295);
    EXPECT_EQ(small.platform.window().field().geometry().left, 258);
    EXPECT_EQ(small.platform.window().field().geometry().width, 244);
}

}  // namespace
}  // namespace kl::test
