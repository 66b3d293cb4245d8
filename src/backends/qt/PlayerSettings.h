// The player's own settings, as the library's "Player settings…" and Ctrl+,
// in the game window show them: the volume of every sound and movie, mute,
// and reading the game's new text aloud. Each change applies at once and is
// remembered.
#pragma once

#include <QDialog>

class QCheckBox;
class QSlider;

namespace kl {

class QtPlatform;
class QtReadAloud;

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

signals:
    void readAloudChanged(bool on);

private:
    QSlider* volume_;
    QCheckBox* mute_;
    QCheckBox* readAloud_;
};

// Ctrl+, (the usual key for an application's settings) in the game window
// shows the settings beside the game, which plays on; unless one of the
// game's menu items takes the key.
class QtSettingsKey : public QObject {
    Q_OBJECT
public:
    QtSettingsKey(QtPlatform& platform, QtReadAloud& readAloud) : p_(platform), readAloud_(readAloud) {}
    void install();
    void show();

private:
    QtPlatform& p_;
    QtReadAloud& readAloud_;
};

}  // namespace kl
