// The game library on Qt: the games played before with their thumbnails,
// the open dialog that takes a bundle like a file, drops, and removal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backends/qt/LibraryRun.h"
#include "backends/qt/LibraryStore.h"
#include "backends/qt/LibraryWindow.h"
#include "backends/qt/PlayerSettings.h"
#include "backends/qt/QtVolume.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"

using namespace kl;
namespace fs = std::filesystem;

namespace {

struct Library : ::testing::Test {
    fs::path dir = fs::path(KL_BINARY_DIR) / "library-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        // What an earlier run left behind, remembered games included, would upset the counts.
        fs::remove_all(dir);
        // Settings of this test's own: the tests run side by side.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        for (const char* d : {"games/Fake.app/Contents/Resources", "games/Folder", "games/Empty"})
            fs::create_directories(dir / d);
        // One byte is enough for each file: the tests need the files to exist and do not play
        // them.
        std::ofstream(dir / "games/Fake.app/Contents/Resources/kestrelite.dat") << "x";
        std::ofstream(dir / "games/Folder/kestrelite.dat") << "x";
        std::ofstream(dir / "games/packed.zip") << "x";
        std::ofstream(dir / "games/notes.txt") << "x";
    }
    QString path(const char* rel) const { return QString::fromStdString((dir / rel).string()); }
    // A picture of a single colour, so that one pixel of an icon tells whose thumbnail it is.
    static QByteArray Png(QColor c) {
        QImage img(240, 168, QImage::Format_RGB32);
        img.fill(c);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return bytes;
    }
    // Acts on the modal dialog once it is up.
    [[maybe_unused]] static void whenModal(std::function<void(QWidget&)> act) {
        QTimer::singleShot(20, [act] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return whenModal(act);
            act(*w);
        });
    }
};

}  // namespace

TEST_F(Library, ListsTheGamesPlayedWithThumbnailPathAndDateAndForgetsOneRemoved) {
    LibraryStore store;
    const QDateTime played = QDateTime::currentDateTimeUtc();
    // Remembered first and played three days earlier, so this game is expected in row 1, below the
    // other.
    store.remember({path("games/Folder"), "Older Game", played.addDays(-3), Png(Qt::blue)});
    store.remember({path("games/Fake.app"), "Fake Game", played, Png(Qt::red)});
    LibraryWindow lib(store);
    QListWidget* list = lib.list();
    ASSERT_EQ(list->count(), 2);
    const QString first = list->item(0)->text();
    EXPECT_TRUE(first.startsWith("Fake Game\n" + path("games/Fake.app") + "\nLast played: ")) << first.toStdString();
    EXPECT_FALSE(list->item(0)->icon().isNull());
    const QImage icon = list->item(0)->icon().pixmap(list->iconSize()).toImage();
    // Looks at the middle pixel, away from any edge the scaling may have blended.
    EXPECT_EQ(QColor(icon.pixel(icon.width() / 2, icon.height() / 2)), QColor(Qt::red));
    // The second one is removed from the list and from the settings.
    list->setCurrentRow(1);
    for (QPushButton* b : lib.findChildren<QPushButton*>())
        if (b->text() == "&Remove from list") b->click();
    ASSERT_EQ(list->count(), 1);
    // A new store has to read the settings, so this shows the removal was saved and not just made
    // in the first store.
    ASSERT_EQ(LibraryStore().games().size(), 1);
    EXPECT_EQ(LibraryStore().games()[0].name, "Fake Game");
    // Return on the list plays the selected game.
    lib.show();
    // The key is sent to the list itself, and the dialog has to end as accepted with the selected
    // row's game.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(lib.chosen(), path("games/Fake.app"));
    EXPECT_EQ(lib.result(), QDialog::Accepted);
}

TEST_F(Library, TheOpenDialogTakesABundleAFolderAndAnArchiveAsGames) {
    struct Case {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"Fake.app", "games/Fake.app"},
        {"Folder", "games/Folder"},
        {"packed.zip", "games/packed.zip"},
        {"Folder/kestrelite.dat", "games/Folder/kestrelite.dat"},
    };
    for (const Case& c : cases) {
        LibraryStore store;
        // The names typed below are relative to this folder.
        store.setLastFolder(path("games"));
        LibraryWindow lib(store);
        // Kept outside the hook so that it can be checked after the dialog has closed; still
        // empty, it would mean that the hook never ran.
        QStringList filters;
        lib.setOnOpenDialogShown([&](GameOpenDialog& d) {
            filters = d.nameFilters();
            // Finds the name field by the object name it has in Qt's own file dialog; a native
            // dialog has no such child.
            d.findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
            d.accept();
        });
        lib.openGame();
        EXPECT_EQ(lib.chosen(), path(c.chosen)) << c.typed;
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_TRUE(filters[0].startsWith("Kestrelite games (*.app kestrelite.dat *.zip *.tar")) << filters[0].toStdString();
    }
    // A folder with no game is walked into, as any folder; nothing is chosen.
    LibraryStore store;
    LibraryWindow lib(store);
    lib.setOnOpenDialogShown([&](GameOpenDialog& d) {
        d.setDirectory(path("games"));
        d.findChild<QLineEdit*>("fileNameEdit")->setText("Empty");
        d.accept();
        // Accepting "Empty" leaves the dialog open and moves it into that folder, so the hook has
        // to reject it to finish.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QFileInfo(d.directory().absolutePath()).fileName(), "Empty");
        d.reject();
    });
    lib.openGame();
    EXPECT_EQ(lib.chosen(), "");
}

TEST_F(Library, AGameDroppedOnTheLibraryOrTheGameWindowIsTaken) {
    LibraryStore store;
    LibraryWindow lib(store);
    lib.show();
    // Sends just the enter event and returns whether the target took it. The data lives on the
    // stack, which is enough because sendEvent returns only after the event is handled.
    auto drag = [](QWidget& target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        return enter.isAccepted();
    };
    EXPECT_FALSE(drag(lib, path("games/notes.txt")));
    EXPECT_FALSE(drag(lib, path("games/Empty")));
    EXPECT_TRUE(drag(lib, path("games/Fake.app")));
    QMimeData data;
    // The first file is no game, so the drop has to pass over it and take the bundle.
    data.setUrls({QUrl::fromLocalFile(path("games/notes.txt")), QUrl::fromLocalFile(path("games/Fake.app"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&lib, &drop);
    EXPECT_EQ(lib.chosen(), path("games/Fake.app"));

    // The game window takes games too (each opens in a player of its own).
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform p(argc, argv);
    OpenDroppedGames(p);
    // The data file inside a game's folder counts as the game, just as the folder does.
    EXPECT_TRUE(drag(p.qtWindow(), path("games/Folder/kestrelite.dat")));
    EXPECT_FALSE(drag(p.qtWindow(), path("games/notes.txt")));
}

TEST_F(Library, PlayerSettingsSetTheVolumeMuteAndReadingAloudAndRememberThem) {
    LibraryStore store;
    LibraryWindow lib(store);
    // One object shared by the whole program, so its level and mute are set to known values here,
    // and the level is put back at the end.
    PlayerVolume& v = PlayerVolume::Get();
    v.setLevel(100);
    v.setMuted(false);
    // No gain is negative, so -1 would show that the signal never came.
    float heard = -1;
    QObject::connect(&v, &PlayerVolume::changed, &lib, [&heard](float gain) { heard = gain; });
    lib.setOnSettingsShown([](PlayerSettingsDialog& d) {
        EXPECT_EQ(d.volume()->value(), 100);
        d.volume()->setValue(40);
        d.mute()->setChecked(true);
        d.readAloud()->setChecked(true);
        d.accept();
    });
    lib.openSettings();
    EXPECT_EQ(v.level(), 40);
    EXPECT_TRUE(v.muted());
    EXPECT_EQ(heard, 0.0f);  // what every sink plays at now
    EXPECT_EQ(LibraryStore().playerValue("volume").toInt(), 40);
    EXPECT_TRUE(LibraryStore().playerValue("muted").toBool());
    EXPECT_TRUE(ReadAloudWanted());
    v.setMuted(false);
    // Unmuting brings back the level set in the dialog: 40 of 100 is a gain of 0.4.
    EXPECT_FLOAT_EQ(heard, 0.4f);
    // The library's button opens it.
    bool shown = false;
    // Replaces the first hook, which expects to find the volume at 100; it is 40 by now.
    lib.setOnSettingsShown([&shown](PlayerSettingsDialog& d) {
        shown = true;
        d.accept();
    });
    for (QPushButton* b : lib.findChildren<QPushButton*>())
        if (b->text() == "Player &settings…") b->click();
    EXPECT_TRUE(shown);
    v.setLevel(100);
}
