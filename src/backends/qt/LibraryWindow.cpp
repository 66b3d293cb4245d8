/*
 * Shows the remembered games as a list and ends with one chosen path, or none. Play, Continue, the
 * open dialog and a drop all end in choose(), which sets chosen_, notes the folder and accepts the
 * dialog; Quit rejects it and leaves chosen_ empty. reload() builds the rows from the store and
 * puts each path and latest save state into item data, which the button handlers read back. The
 * helpers at the top decide what counts as a game, both for drops and for the open dialog.
 */
#include "backends/qt/LibraryWindow.h"

#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "backends/qt/LibrarySlots.h"
#include "backends/qt/LibraryStore.h"
#include "backends/qt/PlayerSettings.h"
#include "backends/std/GameArchive.h"
#include "backends/std/StdFileSystem.h"
#include "formats/datafile/DataFile.h"

namespace kl {

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kLatestSlotRole = Qt::UserRole + 1;  // the latest save slot's state, "" for none
// The same 10 to 7 shape as the 240 by 168 limit of stored thumbnails, so a saved picture is
// shrunk by 1.5 to fit.
const QSize kThumbnail(160, 112);

bool HoldsGame(const QString& dir) {
    StdFileSystem files;
    return !FindDataFile(files, dir.toStdString()).empty();
}

bool IsBundle(const QString& path) { return path.endsWith(".app", Qt::CaseInsensitive) && QFileInfo(path).isDir(); }
}  // namespace

bool IsGameCandidate(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return IsBundle(path) || HoldsGame(path);
    if (!info.isFile()) return false;
    // A .dat file passes on its name alone; its contents are not looked at here.
    return path.endsWith(".dat", Qt::CaseInsensitive) || IsGameArchive(path.toStdString());
}

QString DroppedGame(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && IsGameCandidate(url.toLocalFile())) return QDir::cleanPath(url.toLocalFile());
    return {};
}

// ---- the open dialog ----

GameOpenDialog::GameOpenDialog(QWidget* parent, const QString& folder) : QFileDialog(parent) {
    // Qt's own dialog: a native one would walk into a bundle like a folder.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle("Open a game");
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Folders are always listed (a .app is one); the files are those named.
    setNameFilters({"Kestrelite games (*.app kestrelite.dat *.zip *.tar *.tar.gz *.tgz *.tar.bz2 *.tar.xz)",
                    "All files (*)"});
    setDirectory(folder);
    // A double click on a bundle opens the game instead of the bundle's folder.
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
        // Only bundles are taken on entry. A plain folder holding a game can still be walked into,
        // and is taken when it is selected and Open is pressed.
        if (IsBundle(dir)) takeFolder(dir);
    });
}

bool GameOpenDialog::takeFolder(const QString& dir) {
    if (!IsBundle(dir) && !HoldsGame(dir)) return false;
    chosen_ = QDir::cleanPath(dir);
    // QDialog::accept() closes the dialog directly; QFileDialog's own would enter a folder in this
    // file mode instead of returning it.
    QDialog::accept();
    return true;
}

void GameOpenDialog::accept() {
    const QStringList s = selectedFiles();
    if (!s.isEmpty() && QFileInfo(s.first()).isDir() && takeFolder(s.first())) return;
    QFileDialog::accept();
    // QFileDialog::accept() may leave the dialog open, for instance after entering a folder, so
    // the path is kept only once the result says it was accepted.
    if (result() == QDialog::Accepted && !selectedFiles().isEmpty()) chosen_ = QDir::cleanPath(selectedFiles().first());
}

// ---- the library ----

LibraryWindow::LibraryWindow(LibraryStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setWindowTitle("Kestrelite");
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setTextFormat(Qt::PlainText);
    layout->addWidget(heading_);
    list_ = new QListWidget(this);
    list_->setAccessibleName("Games played before");
    list_->setIconSize(kThumbnail);
    list_->setSpacing(4);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(560, 380);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    open_ = new QPushButton("&Open a game…", this);
    remove_ = new QPushButton("&Remove from list", this);
    auto* settings = new QPushButton("Player &settings…", this);
    auto* quit = new QPushButton("&Quit", this);
    play_ = new QPushButton("&Play", this);
    continue_ = new QPushButton("&Continue", this);
    continue_->setToolTip("Play from the latest saved game");
    buttons->addWidget(open_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(settings);
    buttons->addWidget(quit);
    buttons->addWidget(continue_);
    buttons->addWidget(play_);
    layout->addLayout(buttons);
    connect(open_, &QPushButton::clicked, this, &LibraryWindow::openGame);
    connect(remove_, &QPushButton::clicked, this, &LibraryWindow::removeSelected);
    connect(settings, &QPushButton::clicked, this, &LibraryWindow::openSettings);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(play_, &QPushButton::clicked, this, &LibraryWindow::playSelected);
    connect(continue_, &QPushButton::clicked, this, &LibraryWindow::continueSelected);
    connect(list_, &QListWidget::itemActivated, this, [this] { playSelected(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    // Comes last because it uses the list, the heading and the buttons made above.
    reload();
}

void LibraryWindow::reload() {
    list_->clear();
    const QLocale locale;
    for (const RecentGame& g : store_.games()) {
        auto* item = new QListWidgetItem(list_);
        QPixmap thumb;
        // Missing or unreadable picture bytes give a plain tile in the palette's mid colour, so
        // that the row still has an icon of full size.
        if (!thumb.loadFromData(g.thumbnail, "PNG")) {
            thumb = QPixmap(kThumbnail);
            thumb.fill(palette().color(QPalette::Mid));
        }
        item->setIcon(QIcon(thumb.scaled(kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        const QString name = g.name.isEmpty() ? QFileInfo(g.path).completeBaseName() : g.name;
        const QString played = g.lastPlayed.isValid() ? locale.toString(g.lastPlayed.toLocalTime(), QLocale::ShortFormat)
                                                      : QString("never");
        QString text = name + "\n" + g.path + "\nLast played: " + played;
        // A game that has moved or gone stays listed, so that the player can see it and remove it.
        if (!QFileInfo::exists(g.path)) text += " (not found)";
        const QList<SaveSlot> saves = LibrarySlots(store_, g.path);
        // The test keeps a game without saves from getting an empty extra line.
        if (!saves.isEmpty()) text += "\n" + SlotsLine(saves);
        item->setData(kLatestSlotRole, saves.isEmpty() ? QString() : saves.first().state);
        item->setText(text);
        item->setToolTip(g.path);
        item->setData(kPathRole, g.path);
        item->setData(Qt::AccessibleTextRole, name + ", last played " + played);
    }
    heading_->setText(list_->count() ? "Games played before: choose one to play, or open another."
                                     : "No games played yet. Open a game (a .app, a folder, a kestrelite.dat, "
                                       "a .zip or .tar), or drop one here.");
    if (list_->count()) list_->setCurrentRow(0);
    // Needed for the empty list, where no row is made current and the buttons must still be set.
    updateButtons();
}

void LibraryWindow::updateButtons() {
    const bool any = list_->currentItem() != nullptr;
    play_->setEnabled(any);
    continue_->setEnabled(any && !list_->currentItem()->data(kLatestSlotRole).toString().isEmpty());
    remove_->setEnabled(any);
    // Return plays the chosen game, or opens the dialog when there is none.
    play_->setDefault(any);
    open_->setDefault(!any);
    (any ? static_cast<QWidget*>(list_) : open_)->setFocus();
}

void LibraryWindow::playSelected() {
    if (QListWidgetItem* item = list_->currentItem()) choose(item->data(kPathRole).toString());
}

void LibraryWindow::continueSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (!item || item->data(kLatestSlotRole).toString().isEmpty()) return;
    // Set before choose() accepts the dialog. The other ways of choosing do not touch it, and
    // empty means the game's start.
    chosenState_ = item->data(kLatestSlotRole).toString();
    choose(item->data(kPathRole).toString());
}

void LibraryWindow::removeSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (!item) return;
    // The row and the path are both read before reload(), which deletes the items and selects row
    // 0. Removing the last of five rows, row 4, leaves four, and min(4, 3) selects row 3.
    const int row = list_->currentRow();
    store_.forget(item->data(kPathRole).toString());
    reload();
    if (list_->count()) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void LibraryWindow::choose(const QString& path) {
    // This is the form GameKey gives, so the result matches the store's entries. The folder noted
    // next is the one around the game: for /games/Quest.app it is /games.
    chosen_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    store_.setLastFolder(QFileInfo(chosen_).absolutePath());
    accept();
}

void LibraryWindow::openGame() {
    QString folder = store_.lastFolder();
    // A remembered folder may have been deleted or unmounted since; the home folder then takes its
    // place.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    GameOpenDialog dialog(this, folder);
    // The zero timer runs once exec() has started its event loop, so the callback gets a dialog
    // that is up. exec() blocks until the dialog closes, which keeps the captured reference valid.
    if (onOpenShown_) QTimer::singleShot(0, &dialog, [this, &dialog] { onOpenShown_(dialog); });
    if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty()) choose(dialog.chosen());
}

void LibraryWindow::openSettings() {
    // Nothing listens to readAloudChanged here: the dialog stores the choice itself, and
    // ReadAloudWanted() gives it back later.
    PlayerSettingsDialog dialog(this);
    if (onSettingsShown_) QTimer::singleShot(0, &dialog, [this, &dialog] { onSettingsShown_(dialog); });
    dialog.exec();
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Qt sends no drop event for a drag that was not accepted, so dropEvent depends on this.
    if (!DroppedGame(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void LibraryWindow::dropEvent(QDropEvent* e) {
    const QString game = DroppedGame(e->mimeData());
    if (game.isEmpty()) return;
    e->acceptProposedAction();
    choose(game);
}

}  // namespace kl
