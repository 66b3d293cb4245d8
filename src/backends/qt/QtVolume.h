// The player's own volume and mute, over every sound and movie it plays:
// remembered in the player's settings, changed with Ctrl+M (mute) in the
// game window and with the library's Player settings.
#pragma once

#include <QObject>

namespace kl {

class QtPlatform;

class PlayerVolume : public QObject {
    Q_OBJECT
public:
    // The one volume of the process, read from the settings when first asked for.
    static PlayerVolume& Get();
    // 0 to 100.
    int level() const { return level_; }
    bool muted() const { return muted_; }
    // What a sink plays at: 0 when muted, else the level (0 to 1).
    float gain() const { return muted_ ? 0.0f : float(level_) / 100.0f; }
    // Both change what every sink plays at now, and are remembered.
    void setLevel(int level);
    void setMuted(bool muted);

signals:
    void changed(float gain);

private:
    PlayerVolume();
    void save() const;
    int level_ = 100;
    bool muted_ = false;
};

// Called when a sound finds no audio output: the first time, one line on
// standard error says the game's sounds are not heard.
void NoteNoAudioDevice();

// Ctrl+M in the game window mutes and unmutes (unless one of the game's menu
// items takes Ctrl+M), and says so in the title for two seconds.
class QtMuteKey : public QObject {
    Q_OBJECT
public:
    explicit QtMuteKey(QtPlatform& platform) : p_(platform) {}
    void install();
    void toggle();

private:
    QtPlatform& p_;
};

}  // namespace kl
