// The player's own keys and options in the game window: Ctrl+M mutes every
// sound (remembered; a game whose menu takes Ctrl+M keeps it), Ctrl+, shows
// the player's settings beside the game, and the field's new text is read
// aloud.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <cstdlib>
#include <string>

#include "automation/Transcript.h"
#include "backends/qt/LibraryStore.h"
#include "backends/qt/PlayerSettings.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtReadAloud.h"
#include "backends/qt/QtSpeech.h"
#include "backends/qt/QtVolume.h"
#include "backends/qt/QtWindow.h"
#include "base/Menus.h"

using namespace kl;

namespace {

struct PlayerKeys : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    QtWindow& w = p.qtWindow();
    Transcript transcript;

    void SetUp() override {
        // Settings of this program's own, never the home folder's.
        setenv("XDG_CONFIG_HOME", (std::string(KL_BINARY_DIR) + "/player-keys-test/config").c_str(), 1);
        transcript.keepRecords(true);
        p.setTranscript(&transcript);
        PlayerVolume::Get().setMuted(false);
        w.field().setVisible(true);
        w.field().setReadOnly(true);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void TearDown() override {
        PlayerVolume::Get().setMuted(false);
        p.setTranscript(nullptr);
    }
};

// Notes what it is asked to say.
struct HeardSpeaker : Speaker {
    std::vector<QString>* heard;
    explicit HeardSpeaker(std::vector<QString>* h) : heard(h) {}
    void say(const QString& text) override { heard->push_back(text); }
};

}  // namespace

TEST_F(PlayerKeys, CtrlMMutesAndUnmutesAndIsRemembered) {
    QtMuteKey mute(p);
    mute.install();
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(PlayerVolume::Get().muted());
    EXPECT_EQ(PlayerVolume::Get().gain(), 0.0f);
    EXPECT_TRUE(LibraryStore().playerValue("muted").toBool());
    EXPECT_EQ(w.windowTitle(), "Sound off (Ctrl+M turns it on)");
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(PlayerVolume::Get().muted());
    EXPECT_FALSE(LibraryStore().playerValue("muted").toBool());
    EXPECT_EQ(w.windowTitle(), "Sound on");
    const auto records = transcript.ofType("volume");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["muted"], true);
    EXPECT_EQ(records[1]["muted"], false);
}

TEST_F(PlayerKeys, AGamesOwnCtrlMWins) {
    int chosen = 0;
    MenuItem& map = p.menuBar().addMenu("GameMenu", "Room").addItem("", "Map", "m");
    map.setEnabled(true);
    map.setAction([&chosen] {
        ++chosen;
        return true;
    });
    QtMuteKey mute(p);
    mute.install();
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(PlayerVolume::Get().muted());
}

TEST_F(PlayerKeys, TheFieldsNewTextIsReadAloudButNotWhatThePlayerTypes) {
    std::vector<QString> heard;
    p.setSpeaker(std::make_unique<HeardSpeaker>(&heard));
    TextField& f = w.field();
    f.setText("You wake up.");
    QtReadAloud aloud(p);
    aloud.install();
    auto waitHeard = [&](size_t n) {
        for (int i = 0; i < 100 && heard.size() < n; ++i) QTest::qWait(20);
        QTest::qWait(QtReadAloud::kPauseMs + 50);  // and nothing more comes
    };
    waitHeard(1);
    EXPECT_EQ(heard, (std::vector<QString>{"You wake up."}));
    // Two prints in a row are said as one.
    f.selectEnd();
    f.insertText("\rA door.");
    f.selectEnd();
    f.insertText("\rA bell.");
    waitHeard(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "A door.\nA bell.");
    // Typed while input is open: not said; the game's answer is.
    f.setReadOnly(false);
    f.selectEnd();
    f.insertText(" Robin");
    QTest::qWait(QtReadAloud::kPauseMs + 50);
    EXPECT_EQ(heard.size(), 2u);
    f.setReadOnly(true);
    f.selectEnd();
    f.insertText("\rHello, Robin.");
    waitHeard(3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], "Hello, Robin.");
    // A new card's text replaces the old: all of it is said.
    f.setText("The garden.");
    waitHeard(4);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3], "The garden.");
    EXPECT_EQ(transcript.ofType("readaloud").size(), 4u);
}

TEST_F(PlayerKeys, CtrlCommaShowsTheSettingsAndReadingAloudStartsAtOnce) {
    SetReadAloudWanted(false);
    std::vector<QString> heard;
    p.setSpeaker(std::make_unique<HeardSpeaker>(&heard));
    QtReadAloud aloud(p);
    QtSettingsKey key(p, aloud);
    key.install();
    QTest::keyClick(&w, Qt::Key_Comma, Qt::ControlModifier);
    auto* dialog = w.findChild<PlayerSettingsDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());  // the game plays on
    dialog->readAloud()->setChecked(true);
    EXPECT_TRUE(ReadAloudWanted());
    w.field().setText("The hall.");
    for (int i = 0; i < 100 && heard.empty(); ++i) QTest::qWait(20);
    EXPECT_EQ(heard, (std::vector<QString>{"The hall."}));
    dialog->readAloud()->setChecked(false);
    w.field().setText("The stairs.");
    QTest::qWait(QtReadAloud::kPauseMs + 100);
    EXPECT_EQ(heard.size(), 1u);
    dialog->close();
    SetReadAloudWanted(false);
}
