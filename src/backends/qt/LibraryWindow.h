// The game library: the window the player opens when it is started with no
// game (and none lies beside it). It lists the games played before, with a
// thumbnail of the card last seen and their saved games (LibrarySlots.h),
// which Continue plays on from; a game is chosen from the list, through
// "Open a game…", or by dropping it on the window.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <functional>

class QListWidget;
class QPushButton;
class QLabel;
class QMimeData;

namespace kl {

class LibraryStore;
class PlayerSettingsDialog;

// True when path may be a game: a kestrelite.dat (or any .dat file), a .app
// bundle, a folder holding a game, or a .zip or .tar archive.
bool IsGameCandidate(const QString& path);

// The first game among the local files of a drag (empty when none).
QString DroppedGame(const QMimeData* data);

// The open dialog of the library: a .app bundle is chosen like a file (a
// double click or Open on it opens the game, not the folder), and so is a
// folder holding a game.
class GameOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit GameOpenDialog(QWidget* parent, const QString& folder);
    QString chosen() const { return chosen_; }
    void accept() override;

private:
    bool takeFolder(const QString& dir);
    QString chosen_;
};

class LibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit LibraryWindow(LibraryStore& store, QWidget* parent = nullptr);
    // The game chosen (empty when the library was closed or cancelled).
    QString chosen() const { return chosen_; }
    // The save state to play the chosen game from ("Continue"), "" for its start.
    QString chosenState() const { return chosenState_; }
    // Plays path: remembers its folder and closes the library with it.
    void choose(const QString& path);
    // The open dialog, as "Open a game…" shows it; called with it once it is up.
    void openGame();
    void setOnOpenDialogShown(std::function<void(GameOpenDialog&)> fn) { onOpenShown_ = std::move(fn); }
    // "Player settings…": volume, mute, reading aloud; called with it once it is up.
    void openSettings();
    void setOnSettingsShown(std::function<void(PlayerSettingsDialog&)> fn) { onSettingsShown_ = std::move(fn); }
    QListWidget* list() const { return list_; }
    // Fills the list from the store again.
    void reload();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void playSelected();
    void continueSelected();
    void removeSelected();
    void updateButtons();
    LibraryStore& store_;
    QListWidget* list_;
    QLabel* heading_;
    QPushButton* play_;
    QPushButton* continue_;
    QPushButton* remove_;
    QPushButton* open_;
    QString chosen_, chosenState_;
    std::function<void(GameOpenDialog&)> onOpenShown_;
    std::function<void(PlayerSettingsDialog&)> onSettingsShown_;
};

}  // namespace kl
