// The player's own settings, as the library's "Player settings…" shows them:
// the volume of every sound and movie, mute, and reading the game's new text
// aloud. Each change applies at once and is remembered.
#pragma once

#include <QDialog>

class QCheckBox;
class QSlider;

namespace kl {

// Whether the game field's new text is read aloud (remembered).
bool ReadAloudWanted();
void SetReadAloudWanted(bool on);

class PlayerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlayerSettingsDialog(QWidget* parent = nullptr);
    QSlider* volume() const { return volume_; }
    QCheckBox* mute() const { return mute_; }
    QCheckBox* readAloud() const { return readAloud_; }

private:
    QSlider* volume_;
    QCheckBox* mute_;
    QCheckBox* readAloud_;
};

}  // namespace kl
