// The window player's save slots: each game's last ten save states, kept by
// the player in a folder of its own for the game,
// $XDG_DATA_HOME/kestrelite/save-states/GAME/, beside (not inside) the
// game's data folder, so that the game's scripts never reach them. A slot is
// two files of one name: NAME.kstate, the save state, and NAME.png, a
// thumbnail of the card whose text chunks say when the state was taken, of
// which card and of which data file, so that a list of slots reads no state.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <string>

namespace kl {

class QtPlatform;
struct Game;

constexpr int kMaxSaveSlots = 10;

struct SaveSlot {
    QString state;        // the .kstate file
    QString thumbnail;    // its .png, "" when there is none
    QDateTime saved;      // UTC
    int card = 0;         // 0 when unknown
    QString fingerprint;  // of the data file the state was taken of
};

// The game's slot folder (not made until a slot is saved).
QString SaveSlotFolder(const Game& game);

// The slots in folder, the latest first.
QList<SaveSlot> ListSaveSlots(const QString& folder);

// The card as the window shows it, small, for a slot or the library.
QImage CardThumbnail(QtPlatform& platform);

// Saves the game (between runs) into a new slot of folder, or in place of
// the slot replacing (its files are removed once the new ones are written),
// and keeps the latest kMaxSaveSlots. "" when done, else what went wrong.
std::string SaveToSlot(Game& game, const QString& folder, const QImage& thumbnail, SaveSlot& made,
                       const QString& replacing = {});

// "2 Jan 2027 10:04, card 3" in the user's own way of writing times.
QString DescribeSlot(const SaveSlot& slot);

}  // namespace kl
