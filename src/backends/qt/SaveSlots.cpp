/*
 * Stores a game's save slots as files in one folder, with no index beside them: the folder's
 * listing is the only record of what exists. Saving writes the state first, then the picture that
 * carries the slot's time, card and fingerprint, and only then removes the replaced slot and the
 * surplus ones. Listing reads those details back from the picture and opens no state. Both sides
 * depend on the two files sharing a base name.
 */
#include "backends/qt/SaveSlots.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>

#include "automation/SaveState.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "base/Paths.h"
#include "files/FileAccess.h"
#include "platform/FileSystem.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl {

namespace {
// Written by SaveToSlot and read back by ListSaveSlots. If a key changes, slots already on disk
// lose that detail.
const char* const kSavedKey = "Kestrelite-Saved";
const char* const kCardKey = "Kestrelite-Card";
const char* const kGameKey = "Kestrelite-Game";
}  // namespace

QString SaveSlotFolder(const Game& game) {
    const std::string home = game.platform.files().dataHome();
    // An empty result means there is nowhere to save: ListSaveSlots then finds nothing and
    // SaveToSlot fails.
    if (home.empty()) return {};
    const std::string states = ChildPath(ChildPath(home, "kestrelite"), "save-states");
    return QString::fromStdString(ChildPath(states, GameFolderName(game.settings.thegamename, game.dataFolder)));
}

QList<SaveSlot> ListSaveSlots(const QString& folder) {
    QList<SaveSlot> out;
    if (folder.isEmpty()) return out;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList({"*.kstate"}, QDir::Files)) {
        SaveSlot s;
        s.state = f.absoluteFilePath();
        const QString png = dir.absoluteFilePath(f.completeBaseName() + ".png");
        QImageReader reader(png, "png");
        if (QFileInfo(png).isFile() && reader.canRead()) {
            s.thumbnail = png;
            s.saved = QDateTime::fromString(reader.text(kSavedKey), Qt::ISODateWithMs);
            s.card = reader.text(kCardKey).toInt();
            s.fingerprint = reader.text(kGameKey);
        }
        // Without a readable picture or a valid time in it, the state file's own time still gives
        // the slot a place in the order.
        if (!s.saved.isValid()) s.saved = f.lastModified().toUTC();
        out.push_back(s);
    }
    // Equal times fall back to the path, so the order does not depend on how the folder was read.
    std::sort(out.begin(), out.end(), [](const SaveSlot& a, const SaveSlot& b) {
        return a.saved != b.saved ? a.saved > b.saved : a.state > b.state;
    });
    return out;
}

QImage CardThumbnail(QtPlatform& platform) {
    const Picture& s = platform.qtWindow().surface();
    if (s.width() <= 0 || s.height() <= 0) return {};
    // This wraps the surface's pixels without copying them, in rows of four bytes a pixel with no
    // padding. A surface of 550 by 361 comes out 240 wide and about 157 high.
    QImage card(reinterpret_cast<const uchar*>(s.pixels().data()), s.width(), s.height(), s.width() * 4,
                QImage::Format_RGB32);
    return card.scaled(240, 168, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

namespace {
// The picture goes first: if the state then stays behind, the slot is still listed and can be
// removed later, while a picture left alone would never be listed.
void RemoveSlot(const QString& state) {
    const QFileInfo f(state);
    QFile::remove(f.absolutePath() + "/" + f.completeBaseName() + ".png");
    QFile::remove(state);
}
}  // namespace

std::string SaveToSlot(Game& game, const QString& folder, const QImage& thumbnail, SaveSlot& made,
                       const QString& replacing) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return "the folder of the save states cannot be made";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Named by the time, so that names sort as the slots were taken.
    QString base = now.toString("yyyy-MM-ddThh.mm.ss.zzzZ");
    // Two saves within one millisecond would share a name, so the later one gets -2, then -3,
    // until the name is free.
    for (int n = 2; QFileInfo::exists(folder + "/" + base + ".kstate"); ++n)
        base = now.toString("yyyy-MM-ddThh.mm.ss.zzzZ") + "-" + QString::number(n);
    made = SaveSlot{};
    made.state = folder + "/" + base + ".kstate";
    made.saved = now;
    made.card = game.window ? game.window->card : 0;
    made.fingerprint = QString::fromStdString(GameFingerprint(game));
    // A failure here returns before anything old is removed, so the slot to be replaced survives.
    if (std::string failed = SaveStateFile(game, made.state.toStdString()); !failed.empty()) return failed;
    if (!thumbnail.isNull()) {
        QImage png = thumbnail;
        png.setText(kSavedKey, now.toString(Qt::ISODateWithMs));
        png.setText(kCardKey, QString::number(made.card));
        png.setText(kGameKey, made.fingerprint);
        // QSaveFile puts the picture under its final name only at commit, so a failed write leaves
        // no broken picture there.
        QSaveFile file(folder + "/" + base + ".png");
        // A slot without its picture still loads: the list shows it plain.
        if (file.open(QIODevice::WriteOnly) && png.save(&file, "PNG") && file.commit()) made.thumbnail = file.fileName();
    }
    // A path outside this slot's folder is ignored, so nothing elsewhere is deleted.
    if (!replacing.isEmpty() && QFileInfo(replacing).absolutePath() == QFileInfo(made.state).absolutePath())
        RemoveSlot(replacing);
    // The list is latest first, so everything from index 10 on is surplus. A new slot beside ten
    // others makes eleven and the oldest goes; after a replacement there are still ten and none
    // goes.
    const QList<SaveSlot> saves = ListSaveSlots(folder);
    for (qsizetype i = kMaxSaveSlots; i < saves.size(); ++i) RemoveSlot(saves[i].state);
    return {};
}

QString DescribeSlot(const SaveSlot& slot) {
    QString text = QLocale().toString(slot.saved.toLocalTime(), QLocale::ShortFormat);
    if (slot.card > 0) text += ", card " + QString::number(slot.card);
    return text;
}

}  // namespace kl
