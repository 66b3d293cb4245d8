// Keyboard play on Qt: Return and Space press the focused button, other keys
// typed on a button still reach the game's key handling; the controls have
// accessible names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "backends/qt/QtKeyboardFocus.h"
#include "base/Keys.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "platform/Window.h"

using namespace kl;

namespace {

// Notes what the window reports to the game.
struct Sink : WindowEvents {
    std::vector<int> pressed;
    std::vector<std::string> keys;
    void onButtonAction(int i) override { pressed.push_back(i); }
    bool onFieldKeyDown(const std::string& k) override {
        keys.push_back(k);
        return true;
    }
    bool onKeyDown(const std::string& k) override {
        keys.push_back(k);
        return true;
    }
    bool onMouseDown(int, int) override { return false; }
    void onMouseDrag(int, int) override {}
    void onMouseUp(int, int) override {}
    void onMouseMove(int, int) override {}
    void onMouseEnter() override {}
    void onMouseExit() override {}
    void onMoved() override {}
    void onClose() override {}
    void onFieldTextChange() override {}
    void onFieldSelChange() override {}
    void onPaint() override {}
};

struct Keyboard : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    Sink sink;
    bool takesKeys = false;
    QtKeyboardFocus keyboard{p, [this] { return takesKeys; }};
    QtWindow& w = p.qtWindow();

    void SetUp() override {
        w.setEventSink(&sink);
        for (int i : {0, 1}) {
            w.button(i).setCaption(i == 0 ? "Get up" : "How & why");
            w.button(i).setGeometry({10 + 140 * i, 320, 129, 20});
            w.button(i).setVisible(true);
        }
        w.field().setVisible(true);
        w.field().setReadOnly(true);
        keyboard.install();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        keyboard.cardShown(3);
        QTest::qWait(20);
    }
};

QString AccessibleName(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QString("(none)");
}

}  // namespace

TEST_F(Keyboard, TheFocusStartsOnTheFirstButtonAndReturnSpaceAndTabWork) {
    EXPECT_EQ(QApplication::focusWidget(), w.buttonWidget(0));
    QTest::keyClick(w.buttonWidget(0), Qt::Key_Return);
    QTest::keyClick(w.buttonWidget(0), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.buttonWidget(1));
    QTest::keyClick(w.buttonWidget(1), Qt::Key_Space);
    EXPECT_EQ(sink.pressed, (std::vector<int>{0, 1}));
    // Other keys on a button are the game's, as if the field had them.
    QTest::keyClick(w.buttonWidget(1), Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(w.buttonWidget(1), Qt::Key_Left);
    EXPECT_EQ(sink.keys, (std::vector<std::string>{"a", std::string(keys::Left)}));
    // In the field every key is the game's, Tab too, as before.
    w.fieldWidget()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.fieldWidget(), Qt::Key_Tab);
    EXPECT_EQ(sink.keys.back(), std::string(keys::Tab));
}

TEST_F(Keyboard, TheControlsHaveAccessibleNames) {
    EXPECT_EQ(AccessibleName(w.buttonWidget(0)), "Get up");
    EXPECT_EQ(AccessibleName(w.buttonWidget(1)), "How & why");
    EXPECT_EQ(AccessibleName(w.fieldWidget()), "Game text");
    EXPECT_EQ(AccessibleName(w.canvas()), "Card picture 3");
}
