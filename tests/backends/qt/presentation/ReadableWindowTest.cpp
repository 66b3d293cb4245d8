// What a player must be able to read: the menu titles on any card colour,
// and the newest text the game printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "backends/qt/presentation/QtGame.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

TEST(ReadableWindow, MenuBarKeepsTheSystemColoursOnADarkCard) {
    QtGame g(2);
    g.w().SetUpMenus();
    g.w().Cards[2]->BGColor = Color{0x20, 0x20, 0x20};
    g.w().ChangeCard(1);
    g.w().ChangeCard(2);
    QMenuBar* bar = g.qt().findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QPalette system = QApplication::palette(bar);
    EXPECT_EQ(bar->palette().color(QPalette::Window), system.color(QPalette::Window));
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), system.color(QPalette::WindowText));
    // The content area still takes the card's colour.
    EXPECT_EQ(g.qt().canvas()->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
}

struct PrintedText : QtGame {
    PrintedText() : QtGame(1) { w().ChangeCard(1); }
    QScrollBar* bar() { return qt().fieldWidget()->verticalScrollBar(); }
    // The insertion point stands wholly inside the field's visible part.
    bool insertionPointShows() {
        QTextEdit* f = qt().fieldWidget();
        return f->viewport()->rect().contains(f->cursorRect());
    }
    void printLines(int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "PRINT \"line " + std::to_string(i) + "\"\n";
        w().ExecuteScript(Script(s), "Test");
        QApplication::processEvents();
    }
};

TEST(ReadableWindow, PrintScrollsTheNewTextIntoView) {
    PrintedText g;
    g.printLines(60);
    ASSERT_GT(g.bar()->maximum(), 0);  // more text than the field shows
    EXPECT_GT(g.bar()->value(), 0);
    EXPECT_TRUE(g.insertionPointShows());
}

TEST(ReadableWindow, InputShowsTheInsertionPointAfterItsPrompt) {
    PrintedText g;
    g.printLines(60);
    g.bar()->setValue(0);  // the player scrolled back up
    g.w().ExecuteScript(Script("PRINT \"Your name?\";\nINPUT"), "Test");
    QApplication::processEvents();
    EXPECT_TRUE(g.insertionPointShows());
    g.bar()->setValue(0);
    ASSERT_FALSE(g.insertionPointShows());
    g.w().ExecuteScript(Script("INPUT"), "Test");
    QApplication::processEvents();
    EXPECT_TRUE(g.insertionPointShows());
}

TEST(ReadableWindow, ACardChangeStillShowsTheTextFromItsTop) {
    PrintedText g;
    g.w().Cards[1]->Text = std::string(3000, 'x');
    g.w().ChangeCard(1);
    QApplication::processEvents();
    ASSERT_GT(g.bar()->maximum(), 0);
    EXPECT_EQ(g.bar()->value(), 0);
}

}  // namespace
}  // namespace kl::test
