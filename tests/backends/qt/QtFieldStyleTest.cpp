// The Qt game field: a style set at the insertion point applies to the text
// inserted there next, even when the insertion point is set there again
// first (as PRINT does), and the text before it keeps its own style.
#include <gtest/gtest.h>

#include <QTextCursor>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtTextField.h"

using namespace kl;

TEST(QtFieldStyle, StyleAtTheInsertionPointAppliesToTheTextInsertedNext) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QtPlatform p(argc, argv);
    QWidget parent;
    QtTextField f(&parent);
    f.setText("old");
    f.setSelection(3, 0);
    f.setSelectionStyle(StyleRun::Bold, true);
    f.setSelectionStyle(StyleRun::Italic, true);
    f.setSelectionColor({200, 0, 0});
    f.setSelectionSize(20);
    f.setSelection(3, 0);  // PRINT puts the insertion point at the end again
    f.insertText("new");
    EXPECT_EQ(f.text(), "oldnew");

    QTextCursor c(f.widget()->document());
    c.setPosition(2);  // the format of the character before position 2 ("l")
    EXPECT_FALSE(c.charFormat().font().bold());
    EXPECT_FALSE(c.charFormat().fontItalic());
    c.setPosition(5);  // "e", inserted after the style change
    EXPECT_TRUE(c.charFormat().font().bold());
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(c.charFormat().property(QTextFormat::FontPixelSize).toInt(), 20);
}
