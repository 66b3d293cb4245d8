// The Qt window: real widgets at the core's geometry, the styled field, and
// what the window shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "presentation/LayoutCases.h"
#include "support/TestGame.h"
#include "formats/styl/Styl.h"
#include "formats/text/Utf8.h"
#include "presentation/Sprite.h"
#include "backends/qt/presentation/QtGame.h"

namespace kl::test {
namespace {

class QtLayout : public ::testing::TestWithParam<SizeCase> {};

TEST_P(QtLayout, WidgetsStandWhereTheCorePutThem) {
    QtGame g(10, GetParam().windowSize);
    CheckLayouts(g.w(), GetParam());
    // The widgets themselves, not only what the window reports.
    QtWindow& win = g.qt();
    g.w().ChangeCard(9);  // eight buttons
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

TEST(QtWindow, PositionsFarOffTheScreenAreHeldToQtsRange) {
    QtGame g(1);
    g.w().ChangeCard(1);
    // What MOVEWINDOW -1e10 | 1e10 gives after the core's saturating conversion.
    g.qt().setPosition(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    QPoint at = g.qt().pos();
    EXPECT_LE(std::abs(at.x()), 16777215);
    EXPECT_LE(std::abs(at.y()), 16777215);
    g.qt().setPosition(40, 60);
    EXPECT_EQ(g.qt().geometry().left, 40);
}

TEST(QtWindow, HiddenTitleBarMakesItFrameless) {
    QtGame g(1);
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
    g.w().win.field().setStyledText("Plain Bold Wide", {plain, bold, wide});
    QTextEdit* e = g.qt().fieldWidget();
    QTextCursor c(e->document());
    c.setPosition(8);
    QTextCharFormat f = c.charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.font().pixelSize(), 18);
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.font().family(), "Nimbus Mono PS");
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(c.charFormat().font().family(), "DejaVu Sans");  // Geneva
    c.setPosition(13);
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
    g.w().Cards[1]->BGColor = {0, 0, 255};
    g.w().Cards[1]->FramePict = true;
    g.w().ChangeCard(1);
    QImage shot = g.qt().canvas()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(550, 301));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(4, 4)), QColor(98, 98, 98));
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

// A card with everything the window draws: picture, frames, styled text,
// four buttons and sprites with masks, scales and flips. The image is
// written to the build folder for a look.
TEST(QtWindow, ShowcaseCardScreenshot) {
    QtGame g(1, 2);
    KLCard& c = *g.w().Cards[1];
    c.BGColor = {230, 225, 210};
    c.FramePict = c.FrameTxt = true;
    auto pic = std::make_shared<Picture>(311, 315);
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x)
            pic->setPixel(x, y, toRgb({uint8_t(80 + y / 3), uint8_t(140 + x / 4), 220}));
    c.Picture = pic;
    c.Text = "Styled text\r\rBold italic underline outline shadow condensed extended\rTimes Courier Red";
    auto run = [](uint32_t at, int font, uint8_t style, int size, Color col = {0, 0, 0}) {
        StyleRun r;
        r.offset = at;
        r.fontFamily = font;
        r.style = style;
        r.size = size;
        r.red = uint16_t(col.r * 257);
        r.green = uint16_t(col.g * 257);
        r.blue = uint16_t(col.b * 257);
        return r;
    };
    StyleRuns runs = {run(0, 3, StyleRun::Bold, 18), run(11, 3, 0, 12), run(13, 3, StyleRun::Bold, 12),
                      run(18, 3, StyleRun::Italic, 12), run(25, 3, StyleRun::Underline, 12),
                      run(35, 3, StyleRun::Outline, 12), run(43, 3, StyleRun::Shadow, 12),
                      run(50, 3, StyleRun::Condensed, 12), run(60, 3, StyleRun::Extended, 12),
                      run(69, 20, 0, 14), run(75, 22, 0, 14), run(83, 21, StyleRun::Bold, 14, {200, 0, 0})};
    c.Styl = EncodeStyl(runs);
    c.NumButtons = 4;
    for (int b = 1; b <= 4; ++b) {
        c.Buttons[size_t(b)]->Caption = "Button " + std::to_string(b);
        c.Buttons[size_t(b)]->Visible = c.Buttons[size_t(b)]->Enabled = true;
    }
    c.Buttons[2]->Bold = true;
    g.w().ChangeCard(1);
    // Sprites: a round ball with its mask, at 100 %, 200 %, flipped and faded.
    auto ball = std::make_shared<Picture>(24, 24);
    auto mask = std::make_shared<Picture>(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            ball->setPixel(x, y, toRgb({uint8_t(240 - x * 4), uint8_t(60 + y * 3), 40}));
            bool in = (x - 11.5) * (x - 11.5) + (y - 11.5) * (y - 11.5) < 121;
            mask->setPixel(x, y, in ? 0 : 0xFFFFFF);
        }
    int slot = 1;
    auto put = [&](int x, int y, int xs, int ys, bool fx, int fade) {
        auto s = std::make_shared<KLSprite>();
        s->MyPicture = ball;
        s->MyMask = mask;
        s->xScale = xs;
        s->yscale = ys;
        s->XFlipped = fx;
        s->fade = fade;
        s->x = x;
        s->y = y;
        s->TimeToDraw = true;
        s->PreparePicture(g.game);
        g.w().sprites.GameSprites[size_t(slot)] = s;
        g.w().sprites.HighestSprite = slot++;
    };
    put(20, 20, 100, 100, false, 0);
    put(60, 20, 200, 200, false, 0);
    put(130, 20, 200, 100, true, 0);
    put(200, 20, 100, 100, false, 160);
    g.w().DrawPicture();
    QImage shot = g.qt().grab().toImage();
    ASSERT_TRUE(shot.save(KL_BINARY_DIR "/presentation_showcase.png"));
    QImage area = g.qt().canvas()->grab().toImage();
    EXPECT_EQ(QColor(area.pixel(4, 4)), QColor(98, 98, 98));
    EXPECT_EQ(QColor(area.pixel(5 + 20 + 12, 5 + 20 + 12)), QColor(ball->color(12, 12).r, ball->color(12, 12).g, 40));
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

// Drawing reaches the screen once a frame, from the event loop: a script
// that moves a sprite a hundred times paints a few times at most (once per
// 16 ms frame the script lasts, at its yields), and what is seen afterwards
// is the last place.
TEST(QtWindowFrames, HundredMovesInOneScriptPaintAFewTimes) {
    QtGame g(1);
    auto ball = std::make_shared<KLSprite>();
    ball->Name = "Ball";
    ball->MyPicture = std::make_shared<Picture>(10, 10);
    ball->MyPicture->fillAll({200, 0, 0});
    ball->TimeToDraw = true;
    g.w().sprites.Sprites.push_back(ball);
    g.w().ChangeCard(1);
    QApplication::processEvents();
    std::string script = "CREATESPRITE 1 | \"Ball\"";
    for (int k = 0; k < 100; ++k) script += "\nMOVESPRITE 1 | " + std::to_string(k * 2) + " | 40";
    const int before = g.qt().paintCount();
    QElapsedTimer clock;
    clock.start();
    g.w().ExecuteScript(Script(script), "Card 1, Button 1");
    const int frames = int(clock.elapsed() / 16);
    EXPECT_LE(g.qt().paintCount() - before, 1 + frames) << "painted from inside the script";
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    g.qt().paintPending();
    const int paints = g.qt().paintCount() - before;
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 2 + frames);
    QImage shot = g.qt().canvas()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5 + 198 + 5, 5 + 40 + 5)), QColor(200, 0, 0));
    EXPECT_NE(QColor(shot.pixel(5 + 0 + 5, 5 + 40 + 5)), QColor(200, 0, 0));
}

}  // namespace
}  // namespace kl::test

namespace kl::test {
namespace {

// The field keeps its size as its own edits change it, and counts it again
// after edits of the user's: it is always what text() would give, also while
// text printed into the read-only field is held for the turn's end.
class QtWindowField : public ::testing::TestWithParam<bool> {};

TEST_P(QtWindowField, KeptSizeIsAlwaysTheTextsSize) {
    QtGame g(1);
    TextField& f = g.w().win.field();
    f.setReadOnly(GetParam());
    QTextEdit* e = g.qt().fieldWidget();
    auto same = [&](const char* after) {
        EXPECT_EQ(f.textSize(), f.text().size()) << after;
        f.selectEnd();
        EXPECT_EQ(f.selStart(), int(utf8::Length(f.text()))) << after;
    };
    f.setStyledText("Caf\xC3\xA9\r", {});
    same("styled text");
    for (const char* piece : {"a\xC2\xA0" "b\r", "\xF0\x9F\x98\x80 wide\r", "\xE2\x80\xA8line\r", "bad \xFF byte\r"}) {
        f.selectEnd();
        f.insertText(piece);
        EXPECT_EQ(f.textSize(), f.text().size()) << piece;
    }
    same("printed lines");
    f.setSelection(1, 3);
    f.insertText("\xC3\xBC");  // a selection with a two-byte character in it
    same("replaced selection");
    e->textCursor().insertText(QString::fromUtf8("typed \xC3\xA9"));  // not through the field
    same("the user's edit");
    f.setSelection(0, 2);
    f.setSelectionStyle(StyleRun::Bold, true);
    same("a style change");
}

// Printed lines reach the document in order and in the style waiting at the
// insertion point, however many a script prints before the turn ends.
TEST(QtWindowFieldPrint, HeldLinesComeInOrderWithTheWaitingStyle) {
    QtGame g(1);
    TextField& f = g.w().win.field();
    f.setText("Start\r");
    f.setReadOnly(true);
    f.selectEnd();
    f.setSelectionStyle(StyleRun::Bold, true);
    for (int k = 1; k <= 300; ++k) {
        f.selectEnd();
        f.insertText("line " + std::to_string(k) + "\r");
    }
    QApplication::processEvents();
    QTextDocument* d = g.qt().fieldWidget()->document();
    EXPECT_EQ(d->blockCount(), 302);
    EXPECT_EQ(d->findBlockByNumber(300).text(), "line 300");
    EXPECT_TRUE(QTextCursor(d->findBlockByNumber(150)).charFormat().font().bold());
    EXPECT_FALSE(QTextCursor(d->findBlockByNumber(0)).charFormat().font().bold());
    EXPECT_EQ(g.qt().fieldWidget()->textCursor().position(), d->characterCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(EditableAndReadOnly, QtWindowField, ::testing::Bool());

}  // namespace
}  // namespace kl::test
