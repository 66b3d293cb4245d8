// The library shows a game's saved games, and Continue plays the game from
// the latest.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backends/qt/LibrarySlots.h"
#include "backends/qt/LibraryStore.h"
#include "backends/qt/LibraryWindow.h"

using namespace kl;
namespace fs = std::filesystem;

namespace {

// Checks that the library shows how many saved games a game has and lets the player go on from the
// newest. Two empty bundles are made, and RememberSlotFolder ties one of them to a folder with two
// saved states. The settings folder is redirected before the store is made, and the store is
// filled before the window opens on it.
TEST(LibrarySlots, AGameWithSavedGamesShowsThemAndContinuesFromTheLatest) {
    const fs::path dir = fs::path(KL_BINARY_DIR) / "library-test" / "slots";
    fs::remove_all(dir);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    fs::create_directories(dir / "Saved.app/Contents/Resources");
    fs::create_directories(dir / "Plain.app/Contents/Resources");
    fs::create_directories(dir / "states");
    // Two slots as the window player writes them: a state and its thumbnail.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 2; ++i) {
        const std::string name = "slot" + std::to_string(i);
        std::ofstream(dir / "states" / (name + ".kstate")) << "{}";
        QImage png(24, 16, QImage::Format_RGB32);
        png.fill(Qt::green);
        png.setText("Kestrelite-Saved", now.addSecs(i * 60).toString(Qt::ISODateWithMs));
        // Slot 0 gets card 3; slot 1 is a minute newer and gets card 4. The row's text and the
        // state chosen at the end rest on this.
        png.setText("Kestrelite-Card", QString::number(3 + i));
        ASSERT_TRUE(png.save(QString::fromStdString((dir / "states" / (name + ".png")).string()), "PNG"));
    }
    const QString saved = QString::fromStdString((dir / "Saved.app").string());
    const QString plain = QString::fromStdString((dir / "Plain.app").string());
    LibraryStore store;
    store.remember({plain, "Plain", now, {}});
    // Both games have the same played time; this one, remembered last, is expected in row 0.
    store.remember({saved, "Saved", now, {}});
    RememberSlotFolder(saved, QString::fromStdString((dir / "states").string()));

    LibraryWindow lib(store);
    QPushButton* cont = nullptr;
    // The caption is matched with its "&", the mark for the shortcut letter.
    for (QPushButton* b : lib.findChildren<QPushButton*>())
        if (b->text() == "&Continue") cont = b;
    ASSERT_TRUE(cont);
    ASSERT_EQ(lib.list()->count(), 2);
    const QString text = lib.list()->item(0)->text();
    EXPECT_TRUE(text.contains("\nSaved games: 2, the latest ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(", card 4")) << text.toStdString();
    EXPECT_FALSE(lib.list()->item(1)->text().contains("Saved games"));
    lib.list()->setCurrentRow(1);
    EXPECT_FALSE(cont->isEnabled());  // nothing saved to go on from
    lib.list()->setCurrentRow(0);
    ASSERT_TRUE(cont->isEnabled());
    cont->click();
    EXPECT_EQ(lib.chosen(), saved);
    // Slot 1 carries the later time, so its state file is the one handed on.
    EXPECT_EQ(lib.chosenState(), QString::fromStdString((dir / "states" / "slot1.kstate").string()));
}

}  // namespace
