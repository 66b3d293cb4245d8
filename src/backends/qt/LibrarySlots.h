// What the game library shows of a game's save slots: their count and the
// latest, which "Continue" plays the game from. The window player tells the
// library where a game's slots are (the game value "saveStates", written at
// each save), since the library knows a game only by its path.
#pragma once

#include <QList>
#include <QString>

#include "backends/qt/SaveSlots.h"

namespace kl {

class LibraryStore;

// The slots of the game remembered at path, the latest first.
QList<SaveSlot> LibrarySlots(const LibraryStore& store, const QString& path);

// Tells the library that the game played from path keeps its slots in folder.
void RememberSlotFolder(const QString& path, const QString& folder);

// "Saved games: 3, the latest 2 Jan 2027 10:04, card 3"; "" for none.
QString SlotsLine(const QList<SaveSlot>& saves);

}  // namespace kl
