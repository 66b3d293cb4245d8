// The Qt message box as a player sees it: titled with the game's name, the
// separator characters drawn as visible symbols, and its transcript record.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtShell.h"

using namespace kl;

namespace {

struct QtAlerts : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    // What the box showed, read from inside its modal loop; then OK.
    QString title, text;
    void readAndAnswer() {
        QTimer::singleShot(10, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return readAndAnswer();
            title = box->windowTitle();
            text = box->text();
            box->defaultButton()->click();
        });
    }
};

}  // namespace

TEST_F(QtAlerts, TitledWithTheGamesName) {
    readAndAnswer();
    MessageBoxRequest start;
    start.message = "Can't find kestrelite.dat.";
    p.dialogs().messageBox(start);
    EXPECT_EQ(title, "Kestrelite");  // before the game has a name
    p.setApplicationName("The Locked Room");
    readAndAnswer();
    MessageBoxRequest req;
    req.message = "Hello";
    EXPECT_EQ(p.dialogs().messageBox(req), "OK");
    EXPECT_EQ(title, "The Locked Room");
    EXPECT_EQ(p.qtAboutBox().windowTitle(), "The Locked Room");
}

// As the game source's notation writes them (a font has no glyph for them).
TEST_F(QtAlerts, SeparatorsShowAsTheNotationWritesThemAndTheTranscriptKeepsThem) {
    Transcript t;
    p.setTranscript(&t);
    readAndAnswer();
    MessageBoxRequest req;
    req.message = std::string("LETN a = 1") + char(30) + "b" + char(31) + "c" + char(29) + char(28);
    p.dialogs().messageBox(req);
    EXPECT_EQ(text, QString::fromUtf8("LETN a = 1{RS}b | c{GS}{x1C}"));
    auto alerts = t.ofType("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["message"], req.message);
    EXPECT_EQ(alerts[0]["answer"], "OK");
    EXPECT_EQ(alerts[0]["default"], false);  // a person answered it
    p.setTranscript(nullptr);
}

TEST_F(QtAlerts, TheServicesAreRecordedOnlyWithATranscript) {
    p.beep();  // no transcript: nothing to write to
    Transcript t;
    p.setTranscript(&t);
    p.beep();
    p.speak("Hello");
    std::vector<std::string> types;
    for (const Json& r : t.records()) types.push_back(r["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"beep", "speak"}));
    EXPECT_EQ(t.ofType("speak")[0]["text"], "Hello");
    p.setTranscript(nullptr);
}

// Escape cancels: with no Cancel button it takes the default one, so the
// question before opening an address answers "Don't Open".
TEST_F(QtAlerts, EscapeOnTheQuestionBeforeOpeningAnswersDontOpen) {
    Transcript t;
    p.setTranscript(&t);
    QTimer::singleShot(10, [] {
        auto press = [](auto& self) -> void {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, [&self] { self(self); });
                return;
            }
            QTest::keyClick(box, Qt::Key_Escape);
        };
        static auto again = press;
        again(again);
    });
    MessageBoxRequest req;
    req.message = "The game asks to open this address:";
    req.action = "Don't Open";
    req.alternate = "Open";
    EXPECT_EQ(p.dialogs().messageBox(req), "Don't Open");
    auto alerts = t.ofType("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["answer"], "Don't Open");
}
