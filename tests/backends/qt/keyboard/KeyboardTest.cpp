// Keyboard play on Qt: Return and Space press the focused button, other keys
// typed on a button still reach the game's key handling, Tab goes round the
// buttons and the field, Alt+letter and F10 open the menus; the controls
// have accessible names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <QMenu>
#include <QMenuBar>

#include "backends/qt/QtKeyboardFocus.h"
#include "backends/qt/QtMenus.h"
#include "base/Keys.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "platform/Window.h"

using namespace kl;

namespace {

// Notes what the window reports to the game.
struct Sink : WindowEvents {
    std::vector<int> pressed;
    // Filled by onFieldKeyDown and onKeyDown alike, in order of arrival: a test sees which keys
    // the game got, but not by which of the two.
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

// Members are built in the order written and destroyed in reverse, so argc, name and argv must
// stay above p, and p above keyboard and w, which use it.
struct Keyboard : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    Sink sink;
    bool takesKeys = false;
    // Reads takesKeys each time it is asked, so a test can change the flag after install().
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
        // Called once the window is active, because Qt reports a focus widget only in an active
        // window. The 3 comes back in the accessible name of the canvas.
        keyboard.cardShown(3);
        QTest::qWait(20);
    }
};

QString AccessibleName(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    // "(none)" tells a control without an accessible interface from one whose name is empty.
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
    // The list is never cleared in this test, so this also shows that the Return, Tab and Space
    // above were not passed to the game.
    EXPECT_EQ(sink.keys, (std::vector<std::string>{"a", std::string(keys::Left)}));
}

// Tab leaves the field round the chain when the game would not see it;
// while it would, Tab is the game's and Ctrl+Tab leaves.
TEST_F(Keyboard, TabLeavesTheFieldUnlessTheGameTakesIt) {
    // The chain runs field, button 0, button 1 and back to the field. Leaving the field forwards
    // therefore lands on button 0 and backwards on button 1. An open input (readOnly false) keeps
    // the Tab just as gameTakesKeys does.
    struct Case {
        bool readOnly, gameTakesKeys;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int focus;  // the button focused after, or -1 for the field (the game got the Tab)
    } cases[] = {
        {true, false, Qt::Key_Tab, Qt::NoModifier, 0},
        {true, false, Qt::Key_Backtab, Qt::ShiftModifier, 1},
        {true, true, Qt::Key_Tab, Qt::NoModifier, -1},
        {false, false, Qt::Key_Tab, Qt::NoModifier, -1},
        {true, true, Qt::Key_Tab, Qt::ControlModifier, 0},
        {false, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Case& c : cases) {
        w.field().setReadOnly(c.readOnly);
        takesKeys = c.gameTakesKeys;
        sink.keys.clear();
        // The case before may have left the focus on a button, so each one starts from the field
        // again.
        w.fieldWidget()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w.fieldWidget(), c.key, c.mods);
        // The case's index in the table, shown when a check fails.
        const int n = int(&c - cases);
        if (c.focus < 0) {
            EXPECT_EQ(QApplication::focusWidget(), w.fieldWidget()) << n;
            EXPECT_EQ(sink.keys, (std::vector<std::string>{std::string(keys::Tab)})) << n;
        } else {
            EXPECT_EQ(QApplication::focusWidget(), w.buttonWidget(c.focus)) << n;
            EXPECT_TRUE(sink.keys.empty()) << n;
        }
    }
}

// The flag says whether "&" already marks a letter. File and Edit keep F and E. In "Fun & Games" F
// is taken, so u is marked, and the "&" is doubled, as Qt needs to show one. "Extras" finds E
// taken and gets x, "Help" gets H, and the empty title stays empty.
TEST(MenuTitles, EachShownTitleGetsALetterOfItsOwn) {
    const std::vector<QString> titles = MenuTitles({{"&File", true},
                                                    {"&Edit", true},
                                                    {"Fun & Games", false},  // the game's: "&" is shown
                                                    {"", true},              // hidden
                                                    {"Extras", false},
                                                    {"Help", true}});
    EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "F&un && Games", "", "E&xtras", "&Help"}));
}

TEST_F(Keyboard, AltLetterAndF10OpenTheMenus) {
    MenuBar& bar = p.menuBar();
    bar.addMenu("FileMenu", "&File").addItem("FileNew", "New", "N");
    Menu& game = bar.addMenu("GameMenu", "");
    game.addItem("", "Ring the bell");
    // The menu starts without a title, so its letter has to be worked out when the text is set: R
    // is free beside the F of File.
    game.setText("Room & Hall");
    QMenuBar* shown = w.findChild<QMenuBar*>();
    ASSERT_TRUE(shown);
    QMenu* gameMenu = shown->findChild<QMenu*>("GameMenu");
    ASSERT_TRUE(gameMenu);
    EXPECT_EQ(gameMenu->title(), "&Room && Hall");
    QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
    // The popup may open only after further events, so the check is repeated for a while instead
    // of made once.
    QTRY_COMPARE(QApplication::activePopupWidget(), gameMenu);
    // An open popup would take the next key, so it is closed before F10 is tried.
    gameMenu->close();
    QTest::keyClick(&w, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), shown->findChild<QMenu*>("FileMenu"));
    QApplication::activePopupWidget()->close();
}

TEST_F(Keyboard, TheControlsHaveAccessibleNames) {
    EXPECT_EQ(AccessibleName(w.buttonWidget(0)), "Get up");
    // The name has the caption's single "&", not a doubled or swallowed one.
    EXPECT_EQ(AccessibleName(w.buttonWidget(1)), "How & why");
    EXPECT_EQ(AccessibleName(w.fieldWidget()), "Game text");
    EXPECT_EQ(AccessibleName(w.canvas()), "Card picture 3");
}
