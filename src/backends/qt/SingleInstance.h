// One player per game: a second start of a game that is playing raises the
// first one's window instead of playing it twice (both would write the same
// files). Another game opens in a player of its own.
//
// The players of a game meet at a local socket named after the game, the
// user and the display, in the temporary folder; a plain Unix socket watched
// by the event loop, so that the start needs no network library.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace kl {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key: the game's path (GameKey). The name is the user's and the
    // display's own, so that other sessions and test servers do not meet.
    explicit SingleInstance(const QString& key);
    ~SingleInstance() override;
    // True when a player of this game was already running and has been asked
    // to raise its window: this one then ends. Otherwise this player serves
    // the name from now on and calls onRaise for each later start.
    bool alreadyPlaying(std::function<void()> onRaise);
    static QString NameFor(const QString& key);

private:
    struct Peer;
    void accept();
    void read(int fd);
    void drop(int fd);

    QString path_;
    std::function<void()> onRaise_;
    int listening_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, std::unique_ptr<Peer>> peers_;
};

}  // namespace kl
