#include "backends/qt/PlayerSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "backends/qt/LibraryStore.h"
#include "backends/qt/QtVolume.h"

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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(volume_, &QSlider::valueChanged, this, [showPercent](int level) {
        PlayerVolume::Get().setLevel(level);
        showPercent(level);
    });
    connect(mute_, &QCheckBox::toggled, this, [](bool on) { PlayerVolume::Get().setMuted(on); });
    connect(readAloud_, &QCheckBox::toggled, this, [](bool on) { SetReadAloudWanted(on); });
}

}  // namespace kl
