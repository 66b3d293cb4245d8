// The small slot chooser of Shift+F5 and Shift+F9: the game's save slots with
// their thumbnails, times and cards, the latest first. Saving offers a new
// slot first and replaces a chosen one; loading offers only the slots of
// this version of the game. Return or a double click chooses, Escape cancels.
#pragma once

#include <QDialog>
#include <QList>

#include "backends/qt/SaveSlots.h"

class QListWidget;
class QPushButton;

namespace kl {

class SlotChooser : public QDialog {
    Q_OBJECT
public:
    // fingerprint: the running game's; slots of another data file cannot be loaded.
    SlotChooser(QWidget* parent, const QList<SaveSlot>& saves, bool saving, const QString& fingerprint);
    // After exec: kNewSlot, the index of the chosen slot, or kCancelled.
    int chosen() const { return chosen_; }
    QListWidget* list() const { return list_; }

    static constexpr int kNewSlot = -1;
    static constexpr int kCancelled = -2;

private:
    void choose();
    QListWidget* list_;
    QPushButton* ok_;
    int chosen_ = kCancelled;
};

}  // namespace kl
