// Game text in Qt dialogs is plain text: markup shows as typed and loads
// nothing, the question before opening a game's target cannot be faked, and
// a dialog of any length keeps its buttons on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPrompter.h"
#include "backends/qt/QtShell.h"
#include "backends/qt/QtWindow.h"
#include "files/LaunchPermission.h"

using namespace kl;

namespace {

struct QtPlainText : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    // What the box showed, read from inside its modal loop; then its default button.
    QString text, informative;
    std::vector<Qt::TextFormat> formats;
    bool onScreen = false;
    void readAndAnswer() {
        QTimer::singleShot(10, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return readAndAnswer();
            text = box->text().remove(QChar(0x200B));  // the places to wrap
            informative = box->informativeText().remove(QChar(0x200B));
            for (QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty()) formats.push_back(l->textFormat());
            const QRect screen = box->screen()->availableGeometry();
            onScreen = screen.contains(box->frameGeometry());
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                onScreen = onScreen && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
            box->defaultButton()->click();
        });
    }
    void expectAllPlain() {
        EXPECT_FALSE(formats.empty());
        for (Qt::TextFormat f : formats) EXPECT_EQ(f, Qt::PlainText);
    }
};

}  // namespace

TEST_F(QtPlainText, MarkupInAnAlertShowsAsTypedAndLoadsNothing) {
    // A picture read from a pipe would block the dialog for ever, one read
    // from /dev/zero would grow without end, and a link would be opened.
    const auto dir = std::filesystem::temp_directory_path() / ("kl-plain-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    MessageBoxRequest req;
    req.message = "<a href='file:///tmp/evil.desktop'>Click to go on</a><img src='" + fifo + "'>";
    req.explanation = "<img src='/dev/zero'><b>bold</b>";
    readAndAnswer();
    p.dialogs().messageBox(req);
    EXPECT_EQ(text.toStdString(), req.message);
    EXPECT_EQ(informative.toStdString(), req.explanation);
    EXPECT_EQ(formats.size(), 2u);
    expectAllPlain();
    std::filesystem::remove_all(dir);
}

TEST_F(QtPlainText, TheQuestionBeforeOpeningShowsTheTargetOnALineOfItsOwn) {
    struct Case {
        std::string target, shown;
    } cases[] = {
        // Markup and a right-to-left mark that would make "exe.txt" read "txt.exe".
        {"<b>http://example.com</b>", "<b>http://example.com</b>"},
        {"file:///tmp/evil\xE2\x80\x8Ftxt.exe", "file:///tmp/evil\\u200ftxt.exe"},
        // Lines that would fake the dialog's own words, and push its buttons away.
        {"x:y" + std::string(60, '\n') + "It is a web address. Click Open.",
         "x:y" + [] { std::string s; for (int i = 0; i < 60; ++i) s += "\\x0a"; return s; }() +
             "It is a web address. Click Open."},
    };
    for (const Case& c : cases) {
        LaunchPermission permission;
        formats.clear();
        readAndAnswer();
        EXPECT_FALSE(permission.MayOpenURL(p.dialogs(), c.target));  // "Don't Open" is the default
        const QStringList lines = text.split('\n');
        ASSERT_EQ(lines.size(), 2) << c.target;
        EXPECT_EQ(lines[0], "The game asks to open the address:");
        EXPECT_EQ(lines[1].toStdString(), c.shown);
        EXPECT_TRUE(onScreen) << c.target;
        expectAllPlain();
    }
    // A long target keeps both of its ends.
    LaunchPermission permission;
    readAndAnswer();
    permission.MayLaunch(p.dialogs(), "/home/you/" + std::string(5000, 'x') + "/evil.sh");
    const QString shown = text.split('\n').value(1);
    EXPECT_EQ(shown.size(), 201);
    EXPECT_TRUE(shown.startsWith("/home/you/xxx"));
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("xx\u2026") + QString(92, 'x') + "/evil.sh"));
    EXPECT_TRUE(onScreen);
}

TEST_F(QtPlainText, AHugeAlertShowsItsBeginningOnScreenAndTheTranscriptKeepsAll) {
    Transcript t;
    p.setTranscript(&t);
    struct Case {
        std::string message;
    } cases[] = {
        {std::string(20 << 20, 'w')},                                               // 20 MiB, one word
        {[] { std::string s; for (int i = 0; i < 200000; ++i) s += "word "; return s; }()},  // wraps
        {std::string(3000, '\r')},                                                   // empty lines
    };
    for (const Case& c : cases) {
        readAndAnswer();
        p.dialogs().messageBox(MessageBoxRequest{AlertIcon::Note, c.message, "", "OK", "", ""});
        EXPECT_TRUE(onScreen) << c.message.substr(0, 10);
        EXPECT_LE(text.size(), 5000);
        EXPECT_TRUE(text.endsWith(QChar(0x2026))) << c.message.substr(0, 10) << text.size();
    }
    auto alerts = t.ofType("alert");
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0]["message"].get<std::string>().size(), size_t(20) << 20);
    p.setTranscript(nullptr);
}

TEST_F(QtPlainText, TheAboutBoxAndTitlesShowTheirTextAsGiven) {
    AboutLayout l;
    l.aboutText = "<img src='/dev/zero'>";
    l.creditText = "<a href='file:///etc/passwd'>credits</a>";
    l.addressText = "<i>me</i>";
    QtAboutBox& about = p.qtAboutBox();
    about.show(l);
    for (QLabel* label : about.findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    about.hide();
    PromptRequest req;
    req.message = "<img src='/dev/zero'>";
    QtPrompter prompt(req, nullptr);
    EXPECT_EQ(prompt.message()->textFormat(), Qt::PlainText);
    EXPECT_EQ(prompt.message()->text().toStdString(), req.message);
    // Qt takes "[*]" in a title for the mark of a changed document.
    p.gameWindow().setTitle("Game [*] <b>x</b>");
    p.qtWindow().show();
    EXPECT_EQ(p.qtWindow().windowHandle()->title(), "Game [*] <b>x</b>");
    p.qtWindow().hide();
}
