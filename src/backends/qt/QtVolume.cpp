/*
 * Keeps one level and mute flag for the process, loaded from the player's settings. A setter that
 * really changes something saves both values, then emits the resulting gain. The Ctrl+M shortcut
 * goes through the same setter before it records and displays the new state.
 */
#include "backends/qt/QtVolume.h"

#include <QKeySequence>
#include <QShortcut>
#include <algorithm>

#include "backends/qt/LibraryStore.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPlayerKeys.h"
#include "backends/qt/QtWindow.h"
#include "formats/text/Visible.h"

namespace kl {

PlayerVolume& PlayerVolume::Get() {
    static PlayerVolume* volume = new PlayerVolume;  // lives as long as the process's sinks may
    return *volume;
}

PlayerVolume::PlayerVolume() {
    LibraryStore store;
    bool ok = false;
    const int level = store.playerValue("volume", 100).toInt(&ok);
    // A stored value that is not a number gives 100; a number out of range is clamped, so 250
    // becomes 100.
    level_ = ok ? std::clamp(level, 0, 100) : 100;
    muted_ = store.playerValue("muted", false).toBool();
}

void PlayerVolume::save() const {
    LibraryStore store;
    store.setPlayerValue("volume", level_);
    store.setPlayerValue("muted", muted_);
}

void PlayerVolume::setLevel(int level) {
    level = std::clamp(level, 0, 100);
    // Compared after clamping: 130 at level 100 neither saves nor emits.
    if (level == level_) return;
    level_ = level;
    save();
    // While muted this emits 0; the new level is heard after unmuting.
    emit changed(gain());
}

void PlayerVolume::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    save();
    emit changed(gain());
}

void NoteNoAudioDevice() {
    static bool told = false;
    if (std::exchange(told, true)) return;
    WriteNote("no audio output device was found: the game's sounds are not heard");
}

void QtMuteKey::install() {
    // Checked only here, so the menu bar must already hold the game's items.
    if (MenuTakesKey(p_.menuBar(), 'M')) return;  // the game's own shortcut wins
    QtWindow& w = p_.qtWindow();
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), &w);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &QtMuteKey::toggle);
}

void QtMuteKey::toggle() {
    PlayerVolume& v = PlayerVolume::Get();
    v.setMuted(!v.muted());
    p_.record("volume", {{"level", v.level()}, {"muted", v.muted()}});
    FlashTitle(p_.qtWindow(), v.muted() ? QString("Sound off (Ctrl+M turns it on)") : QString("Sound on"));
}

}  // namespace kl
