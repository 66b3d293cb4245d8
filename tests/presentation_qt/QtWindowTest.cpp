// The Qt window: real widgets at the core's geometry, the styled field, and
// what the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "presentation/LayoutCases.h"
#include "presentation_qt/QtGame.h"

namespace kl::test {
namespace {

// One run per entry of kSizes. The case's wo and ho are what the expected widths and heights below
// grow by.
class QtLayout : public ::testing::TestWithParam<SizeCase> {};

TEST_P(QtLayout, WidgetsStandWhereTheCorePutThem) {
    QtGame g(10, GetParam().windowSize);
    CheckLayouts(g.w(), GetParam());
    // The widgets themselves, not only what the window reports.
    QtWindow& win = g.qt();
    g.w().ChangeCard(9);  // eight buttons
    // The width grows by twice wo because the field starts wo further right and is also wo wider.
    // With wo = 10 the canvas is 570 wide and the field spans 289 to 564, which keeps the same 6
    // pixels to its right as with wo = 0.
    EXPECT_EQ(win.canvas()->size(), QSize(550 + 2 * GetParam().wo, 361 + GetParam().ho));
    auto buttons = win.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 8);
    for (QPushButton* b : buttons) EXPECT_EQ(b->size(), QSize(129, 20));
    EXPECT_EQ(win.fieldWidget()->geometry(), QRect(279 + GetParam().wo, 6, 265 + GetParam().wo, 289 + GetParam().ho));
}

INSTANTIATE_TEST_SUITE_P(AllSizes, QtLayout, ::testing::ValuesIn(kSizes), SizeName);

TEST(QtWindow, TitleAndNoCloseButton) {
    QtGame g(1);
    g.w().ChangeCard(1);
    EXPECT_EQ(g.qt().windowTitle(), "Qt Test");
    EXPECT_FALSE(g.qt().windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(g.qt().isVisible());
}

TEST(QtWindow, HiddenTitleBarMakesItFrameless) {
    QtGame g(1);
    // Set before Open(), which has to carry the setting over into the window's flags.
    g.game.settings.hidetitlebar = true;
    g.w().Open();
    EXPECT_TRUE(g.qt().windowFlags() & Qt::FramelessWindowHint);
}

TEST(QtWindow, StyledTextBecomesTheFieldsFormats) {
    QtGame g(1);
    StyleRun plain;
    plain.fontFamily = 3;  // Geneva
    StyleRun bold;
    bold.offset = 6;
    bold.style = StyleRun::Bold | StyleRun::Italic | StyleRun::Underline;
    bold.size = 18;
    bold.fontFamily = 22;  // Courier
    bold.red = 0xFFFF;
    StyleRun wide;
    wide.offset = 11;
    wide.style = StyleRun::Extended;  // family 0: the system font
    // A run reaches from its offset to the next run's: "Plain " is 0 to 5, "Bold " 6 to 10 and
    // "Wide" 11 to the end.
    g.w().win.field().setStyledText("Plain Bold Wide", {plain, bold, wide});
    QTextEdit* e = g.qt().fieldWidget();
    QTextCursor c(e->document());
    // A cursor's charFormat() is that of the character before its position, so 8 reads the "o" of
    // "Bold", and 2 and 13 below also fall well inside their runs.
    c.setPosition(8);
    QTextCharFormat f = c.charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.font().pixelSize(), 18);
    // Run colours have 16 bits a channel, the widget's 8: 0xFFFF becomes 255.
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.font().family(), "Nimbus Mono PS");
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(c.charFormat().font().family(), "DejaVu Sans");  // Geneva
    c.setPosition(13);
    // The spacing is a percentage, where 100 is the font's own, so Extended must give more.
    EXPECT_GT(c.charFormat().fontLetterSpacing(), 100);
    EXPECT_EQ(c.charFormat().font().family(), QApplication::font().family());
    EXPECT_EQ(g.w().win.field().text(), "Plain Bold Wide");
}

TEST(QtWindow, EmptyStyleDataIsPlainTextInTheFieldsFont) {
    QtGame g(1);
    g.w().win.field().setStyledText("Just text", {});
    QTextCursor c(g.qt().fieldWidget()->document());
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().font().family(), "DejaVu Sans");
    EXPECT_EQ(c.charFormat().font().pixelSize(), 12);
}

TEST(QtWindow, ScreenShowsTheComposedPictureArea) {
    QtGame g(1);
    // Colour and frame are set before ChangeCard, which shows the card with them.
    g.w().Cards[1]->BGColor = {0, 0, 255};
    g.w().Cards[1]->FramePict = true;
    g.w().ChangeCard(1);
    QImage shot = g.qt().canvas()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(550, 301));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(0, 0, 255));
    // Pixel (4, 4) lies where the frame is drawn, (100, 100) well inside it on the plain
    // background.
    EXPECT_EQ(QColor(shot.pixel(4, 4)), QColor(98, 98, 98));
}

}  // namespace
}  // namespace kl::test
