/*
 * Keeps the player's memory in one INI settings file: the "recent" array of games, a "game-" group
 * for each game, and the "library" and "player" groups. Changes to the list read it whole, alter
 * it and write it back. GameKey gives relative and absolute forms of a path one spelling, so that
 * list entries and groups match. Setters sync at once, and the short-lived stores made by other
 * functions read the same file.
 */
#include "backends/qt/LibraryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kl {

QString GameKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
QString GameKey(const std::string& path) { return path.empty() ? QString() : GameKey(QString::fromStdString(path)); }

namespace {
// A settings group per game, named by a hash of its path (paths hold the
// characters a settings key cannot).
QString GameGroup(const QString& path) {
    // Sixteen hex digits are the first 64 bits of the hash. Hashing the key rather than the raw
    // path lets "./a.app" and its absolute form share a group.
    return "game-" + QString::fromLatin1(
                         QCryptographicHash::hash(GameKey(path).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}
}  // namespace

LibraryStore::LibraryStore() : settings_(QSettings::IniFormat, QSettings::UserScope, "kestrelite", "kestrelite") {}

QList<RecentGame> LibraryStore::games() const {
    QList<RecentGame> out;
    const int n = settings_.beginReadArray("recent");
    for (int i = 0; i < n; ++i) {
        settings_.setArrayIndex(i);
        RecentGame g;
        g.path = settings_.value("path").toString();
        g.name = settings_.value("name").toString();
        g.lastPlayed = settings_.value("lastPlayed").toDateTime();
        g.thumbnail = settings_.value("thumbnail").toByteArray();
        if (!g.path.isEmpty()) out.push_back(g);
    }
    settings_.endArray();
    return out;
}

void LibraryStore::write(const QList<RecentGame>& games) {
    // Clearing the array first drops the keys of entries beyond the end of a shorter list.
    settings_.remove("recent");
    settings_.beginWriteArray("recent", int(games.size()));
    for (int i = 0; i < games.size(); ++i) {
        settings_.setArrayIndex(i);
        settings_.setValue("path", games[i].path);
        settings_.setValue("name", games[i].name);
        settings_.setValue("lastPlayed", games[i].lastPlayed);
        settings_.setValue("thumbnail", games[i].thumbnail);
    }
    settings_.endArray();
    settings_.sync();
}

void LibraryStore::remember(const RecentGame& game) {
    QList<RecentGame> list = games();
    RecentGame g = game;
    g.path = GameKey(g.path);
    list.removeIf([&](const RecentGame& o) { return GameKey(o.path) == g.path; });
    // With 30 other games listed, prepending makes 31, and the one at the end drops off.
    list.prepend(g);
    while (list.size() > kMaxGames) list.removeLast();
    write(list);
}

// Only the list entry goes; the game's own values stay in their group.
void LibraryStore::forget(const QString& path) {
    QList<RecentGame> list = games();
    const QString key = GameKey(path);
    list.removeIf([&](const RecentGame& o) { return GameKey(o.path) == key; });
    write(list);
}

QString LibraryStore::lastFolder() const { return settings_.value("library/lastFolder").toString(); }
void LibraryStore::setLastFolder(const QString& folder) {
    settings_.setValue("library/lastFolder", folder);
    settings_.sync();
}

QVariant LibraryStore::gameValue(const QString& path, const QString& key) const {
    return settings_.value(GameGroup(path) + "/" + key);
}
void LibraryStore::setGameValue(const QString& path, const QString& key, const QVariant& value) {
    // An empty string is a valid QVariant and is stored; only a default-constructed one removes
    // the key.
    if (value.isValid()) settings_.setValue(GameGroup(path) + "/" + key, value);
    else settings_.remove(GameGroup(path) + "/" + key);
    settings_.sync();
}

std::function<std::optional<std::string>(const std::string&)> RecallForGame(const std::string& path) {
    // The function holds just the key and opens a store at each call, so it depends on no store
    // staying alive. A name with no stored answer gives nullopt, which differs from an answer
    // stored as empty text.
    return [key = GameKey(path)](const std::string& name) -> std::optional<std::string> {
        const QVariant v = LibraryStore().gameValue(key, "answers/" + QString::fromStdString(name));
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
    };
}

std::function<void(const std::string&, const std::string&)> KeepForGame(const std::string& path) {
    return [key = GameKey(path)](const std::string& name, const std::string& value) {
        LibraryStore().setGameValue(key, "answers/" + QString::fromStdString(name), QString::fromStdString(value));
    };
}

QVariant LibraryStore::playerValue(const QString& key, const QVariant& fallback) const {
    return settings_.value("player/" + key, fallback);
}
void LibraryStore::setPlayerValue(const QString& key, const QVariant& value) {
    settings_.setValue("player/" + key, value);
    settings_.sync();
}

}  // namespace kl
