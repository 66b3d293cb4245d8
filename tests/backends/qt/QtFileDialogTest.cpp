// The open and save dialogs on Qt: a real QFileDialog, modal, listing only
// the files its request shows, answered by typing a name and pressing
// Return or cancelled with Escape; under automation answered from the queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"

using namespace kl;

namespace {

// Members are built in the order they are declared, so argc, name and argv must stay above p,
// whose constructor takes them.
struct QtFileDialogs : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p{argc, argv};
    // A folder of each test's own: ctest runs the tests side by side.
    std::string dir = std::string(KL_BINARY_DIR) + "/qt_file_dialog/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override {
        // Files left by an earlier run would show up in the listing, so the folder is made afresh
        // each time.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/sub");
        for (const char* f : {"a.txt", "b.dat"}) std::ofstream(dir + "/" + f) << "x";
    }
    // Runs act on the file dialog once it is up, from inside its modal loop.
    void whenShown(std::function<void(QFileDialog&)> act) {
        // Call this before fileDialog(), which does not return until the dialog is closed. The
        // timer fires inside the dialog's own event loop and tries again every 20 ms until a
        // QFileDialog is the active modal window. The lambda holds a copy of act, since the
        // caller's argument is gone by then.
        QTimer::singleShot(20, [this, act] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return whenShown(act);
            act(*d);
        });
    }
    // Reads the rows below the view's root index, which is the folder on show, and gives an empty
    // list when the view or its model is not there. It sees only the rows loaded so far.
    static QStringList listed(QFileDialog& d) {
        QStringList names;
        auto* view = d.findChild<QListView*>("listView");
        if (!view || !view->model()) return names;
        QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
            names << m->index(r, 0, view->rootIndex()).data().toString();
        return names;
    }
};

}  // namespace

TEST_F(QtFileDialogs, OpenListsTheKindsShownAndTakesATypedName) {
    FileDialogRequest req;
    req.mode = FileDialogRequest::Open;
    req.kinds = "text";
    req.folder = dir;
    // The length test comes first because size() - 4 would wrap round on a shorter path and make
    // substr throw.
    req.shows = [](const std::string& path) { return path.size() > 4 && path.substr(path.size() - 4) == ".txt"; };
    bool modal = false, nested = false;
    QStringList names;
    whenShown([&](QFileDialog& d) {
        modal = d.isModal();
        nested = p.insideScript();  // the game's timers wait meanwhile
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        // Qt's file system model fills in its rows in the background, so the names are read only
        // once a.txt has arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed(d).contains("a.txt"); }, 5000));
        names = listed(d);
        auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        QTest::keyClicks(edit, "a.txt");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    std::string chosen = p.dialogs().fileDialog(req);
    EXPECT_EQ(chosen, dir + "/a.txt");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(nested);
    EXPECT_FALSE(p.insideScript());
    EXPECT_TRUE(names.contains("a.txt")) << names.join(",").toStdString();
    // The filter refuses the path of "sub" too, yet it is listed: shows decides about files, and
    // folders stay visible so that the player can go into them.
    EXPECT_TRUE(names.contains("sub")) << names.join(",").toStdString();
    EXPECT_FALSE(names.contains("b.dat")) << names.join(",").toStdString();
}

TEST_F(QtFileDialogs, SaveProposesTheNameAndEscapeCancels) {
    FileDialogRequest req;
    req.mode = FileDialogRequest::Save;
    req.kinds = "special/any";
    req.folder = dir;
    req.name = "Game 1";
    std::string proposed;
    whenShown([&](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(edit);
        proposed = edit->text().toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(p.dialogs().fileDialog(req), dir + "/Game 1");
    EXPECT_EQ(proposed, "Game 1");
    // A cancelled dialog answers with an empty string, even though a name was proposed.
    whenShown([&](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(p.dialogs().fileDialog(req), "");
}

TEST_F(QtFileDialogs, UnderAutomationTheQueuedAnswersChoose) {
    p.qtDialogs().setAutomated(true);
    FileDialogRequest open;
    open.folder = dir;
    FileDialogRequest save = open;
    save.mode = FileDialogRequest::Save;
    save.name = "proposed.sav";
    // An open answer must name a file that exists, while a save answer may be new. With nothing
    // queued, open counts as cancelled and save takes the proposed name. Both "cancel" and "quit"
    // give an empty path.
    struct Case {
        const char* answer;  // nullptr: none queued
        const FileDialogRequest& req;
        std::string want;
    } cases[] = {
        {"b.dat", open, dir + "/b.dat"},
        {"cancel", open, ""},
        {"missing.txt", open, ""},
        {nullptr, open, ""},
        {nullptr, save, dir + "/proposed.sav"},
        {"quit", save, ""},
        {"other.sav", save, dir + "/other.sav"},
    };
    for (const Case& c : cases) {
        // One answer is queued for one dialog, so the nullptr cases find the queue empty as long
        // as each earlier answer was used up.
        if (c.answer) p.qtDialogs().queueAnswer(c.answer);
        EXPECT_EQ(p.dialogs().fileDialog(c.req), c.want) << (c.answer ? c.answer : "(none)");
    }
}
