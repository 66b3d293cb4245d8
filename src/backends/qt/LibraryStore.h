// What the player remembers between runs, in its own settings
// (~/.config/kestrelite/kestrelite.conf): the games played before, with a
// thumbnail of the card last seen, the folder games were last opened from,
// and for each game its window's scale and place.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace kl {

struct RecentGame {
    QString path;        // as the player was given it: a .app, a folder, a kestrelite.dat, an archive
    QString name;        // the game's own name
    QDateTime lastPlayed;
    QByteArray thumbnail;  // PNG
};

class LibraryStore {
public:
    LibraryStore();
    // Most recently played first.
    QList<RecentGame> games() const;
    // Puts game first, in place of an entry with the same path.
    void remember(const RecentGame& game);
    void forget(const QString& path);
    QString lastFolder() const;
    void setLastFolder(const QString& folder);
    // A value of the game at path (its scale, its window's place); an
    // invalid value removes it.
    QVariant gameValue(const QString& path, const QString& key) const;
    void setGameValue(const QString& path, const QString& key, const QVariant& value);
    // A value of the player itself (volume, mute, reading aloud).
    QVariant playerValue(const QString& key, const QVariant& fallback = {}) const;
    void setPlayerValue(const QString& key, const QVariant& value);

    static constexpr int kMaxGames = 30;

private:
    void write(const QList<RecentGame>& games);
    mutable QSettings settings_;
};

// A game's answers to its questions (Game::memory), kept as values of the
// game at path: what recall gives back and keep stores.
std::function<std::optional<std::string>(const std::string& key)> RecallForGame(const std::string& path);
std::function<void(const std::string& key, const std::string& value)> KeepForGame(const std::string& path);

// The absolute, clean form of a game's path, by which it is remembered.
QString GameKey(const QString& path);
// The same of a path given as UTF-8; the empty key for the empty path.
QString GameKey(const std::string& path);

}  // namespace kl
