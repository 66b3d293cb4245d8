/*
 * Builds the settings dialog and the Ctrl+, shortcut that shows it beside a running game. Each
 * control passes its change straight to the shared PlayerVolume or to the library store, so there
 * is nothing to apply or undo on closing. The read-aloud choice is also announced by a signal,
 * which show() connects to the running game's reader.
 */
#include "backends/qt/PlayerSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include "backends/qt/LibraryStore.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPlayerKeys.h"
#include "backends/qt/QtReadAloud.h"
#include "backends/qt/QtVolume.h"
#include "backends/qt/QtWindow.h"

namespace kl {

bool ReadAloudWanted() { return LibraryStore().playerValue("readAloud", false).toBool(); }
void SetReadAloudWanted(bool on) { LibraryStore().setPlayerValue("readAloud", on); }

PlayerSettingsDialog::PlayerSettingsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Player settings");
    PlayerVolume& v = PlayerVolume::Get();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volume_->setValue(v.level());
    volume_->setAccessibleName("Volume");
    auto* percent = new QLabel(this);
    // Captures the label pointer by value, because the slider's handler keeps using it after the
    // constructor returns.
    auto showPercent = [percent](int level) { percent->setText(QString::number(level) + " %"); };
    showPercent(v.level());
    auto* row = new QHBoxLayout;
    row->addWidget(volume_, 1);
    row->addWidget(percent);
    auto* volumeLabel = new QLabel("&Volume:", this);
    volumeLabel->setBuddy(volume_);
    form->addRow(volumeLabel, row);
    mute_ = new QCheckBox("&Mute (Ctrl+M while playing)", this);
    mute_->setChecked(v.muted());
    form->addRow(mute_);
    readAloud_ = new QCheckBox("&Read the game's new text aloud", this);
    readAloud_->setChecked(ReadAloudWanted());
    form->addRow(readAloud_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // The Close button makes the box emit rejected; it is taken as accepting, since the changes
    // are already in force.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    // Connected only after the starting values are set, so opening the dialog writes nothing back.
    connect(volume_, &QSlider::valueChanged, this, [showPercent](int level) {
        PlayerVolume::Get().setLevel(level);
        showPercent(level);
    });
    connect(mute_, &QCheckBox::toggled, this, [](bool on) { PlayerVolume::Get().setMuted(on); });
    connect(readAloud_, &QCheckBox::toggled, this, [this](bool on) {
        // Stored before the signal goes out, so a listener that asks ReadAloudWanted() gets the
        // new value.
        SetReadAloudWanted(on);
        emit readAloudChanged(on);
    });
}

void QtSettingsKey::install() {
    if (MenuTakesKey(p_.menuBar(), ',')) return;  // the game's own shortcut wins
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), &p_.qtWindow());
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &QtSettingsKey::show);
}

void QtSettingsKey::show() {
    QtWindow& w = p_.qtWindow();
    // Finds a dialog still open as a child of the window, so a second Ctrl+, brings it forward
    // instead of making another. It relies on the parent and the deletion on close set below.
    if (auto* open = w.findChild<PlayerSettingsDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Not modal: the game goes on meanwhile.
    auto* dialog = new PlayerSettingsDialog(&w);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PlayerSettingsDialog::readAloudChanged, &readAloud_, &QtReadAloud::setOn);
    dialog->show();
}

}  // namespace kl
