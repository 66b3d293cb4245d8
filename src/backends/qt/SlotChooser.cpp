/*
 * Shows the save slots in a modal dialog, with one list serving both saving and loading. Each row
 * carries the index of its slot in the list passed in, or kNewSlot, and choose() copies that value
 * to chosen_ before accepting. The button and activating a row both end in choose(), so its check
 * covers both ways.
 */
#include "backends/qt/SlotChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kl {

namespace {
constexpr int kSlotRole = Qt::UserRole;
const QSize kThumbnail(120, 84);
}  // namespace

SlotChooser::SlotChooser(QWidget* parent, const QList<SaveSlot>& saves, bool saving, const QString& fingerprint)
    : QDialog(parent) {
    setWindowTitle(saving ? "Save the game" : "Load a saved game");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(saving ? "Save in a new slot, or in place of an older one:"
                                      : (saves.isEmpty() ? "No saved games yet: F5 saves one." : "Go back to:"),
                               this);
    layout->addWidget(heading);
    list_ = new QListWidget(this);
    list_->setAccessibleName(saving ? "Slots to save in" : "Saved games");
    list_->setIconSize(kThumbnail);
    list_->setSpacing(2);
    list_->setMinimumSize(360, 300);
    layout->addWidget(list_);
    if (saving) {
        auto* item = new QListWidgetItem("New slot", list_);
        // This extra row shifts the others when saving: row 1 then holds saves[0]. The index is
        // therefore stored in the item and not taken from the row.
        item->setData(kSlotRole, kNewSlot);
    }
    for (qsizetype i = 0; i < saves.size(); ++i) {
        const SaveSlot& s = saves[i];
        QPixmap thumb;
        // A missing or unreadable picture gives a plain tile of the same size, which keeps the
        // rows aligned.
        if (s.thumbnail.isEmpty() || !thumb.load(s.thumbnail, "PNG")) {
            thumb = QPixmap(kThumbnail);
            thumb.fill(palette().color(QPalette::Mid));
        }
        QString text = DescribeSlot(s);
        // A fingerprint unknown on either side does not count as different, so a slot without its
        // picture can still be loaded.
        const bool other = !fingerprint.isEmpty() && !s.fingerprint.isEmpty() && s.fingerprint != fingerprint;
        if (other) text += "\n(another version of the game)";
        auto* item = new QListWidgetItem(QIcon(thumb.scaled(kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation)),
                                         text, list_);
        item->setData(kSlotRole, int(i));
        // A state of another data file cannot be loaded, but when saving its slot may still be
        // replaced.
        if (other && !saving) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    ok_ = buttons->addButton(saving ? "&Save" : "&Load", QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SlotChooser::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, [this] { choose(); });
    connect(list_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* now) { ok_->setEnabled(now && (now->flags() & Qt::ItemIsEnabled)); });
    // Starts on the first row that can be chosen: "New slot" when saving, otherwise the latest
    // loadable slot.
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->flags() & Qt::ItemIsEnabled) {
            list_->setCurrentRow(r);
            break;
        }
    // With no row to choose, currentItemChanged has not fired, so the button is disabled here.
    ok_->setEnabled(list_->currentItem() != nullptr);
    list_->setFocus();
}

void SlotChooser::choose() {
    QListWidgetItem* item = list_->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    chosen_ = item->data(kSlotRole).toInt();
    accept();
}

}  // namespace kl
