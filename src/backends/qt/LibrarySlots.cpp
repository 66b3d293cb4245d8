/*
 * Finds a game's save slots through the folder the library keeps under the game's path, and words
 * them for display; RememberSlotFolder writes the value that LibrarySlots reads back.
 */
#include "backends/qt/LibrarySlots.h"

#include "backends/qt/LibraryStore.h"

namespace kl {

namespace {
const char* const kFolderKey = "saveStates";
}

QList<SaveSlot> LibrarySlots(const LibraryStore& store, const QString& path) {
    const QString folder = store.gameValue(path, kFolderKey).toString();
    // Without a stored folder the list is empty and no directory is looked at.
    return folder.isEmpty() ? QList<SaveSlot>() : ListSaveSlots(folder);
}

void RememberSlotFolder(const QString& path, const QString& folder) {
    if (!path.isEmpty()) LibraryStore().setGameValue(path, kFolderKey, folder);
}

QString SlotsLine(const QList<SaveSlot>& saves) {
    if (saves.isEmpty()) return {};
    return "Saved games: " + QString::number(saves.size()) + ", the latest " + DescribeSlot(saves.first());
}

}  // namespace kl
