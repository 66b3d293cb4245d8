/*
 * Runs the library as a modal dialog and hands back the chosen path, plus a save state when
 * Continue was used. RememberPlayedGame turns the game window's surface into a small PNG and
 * stores it with the game's name and the time, which is what the library lists the next time it is
 * shown. An event filter on the game window starts a new process for a game dropped there.
 */
#include "backends/qt/LibraryRun.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <utility>

#include "backends/qt/LibraryStore.h"
#include "backends/qt/LibraryWindow.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl {

std::optional<std::string> ChooseFromLibrary(QtPlatform& platform, std::string* state) {
    LibraryStore store;
    LibraryWindow library(store);
    Json games = Json::array();
    for (const RecentGame& g : store.games()) games.push_back(g.path.toStdString());
    std::string answer;
    if (platform.qtDialogs().automated()) {
        answer = platform.qtDialogs().takeAnswer().value_or("cancel");
        // The timer fires inside the event loop of exec() below, so the captured references are
        // still alive. With no answer queued the value is "cancel", which keeps an automated run
        // from waiting for ever.
        QTimer::singleShot(30, &library, [&library, &answer] {
            if (answer == "ok" || answer == "cancel" || answer == "quit") library.reject();
            else library.choose(QString::fromStdString(answer));
        });
    }
    library.exec();
    const std::string chosen = library.chosen().toStdString();
    platform.record("library", {{"games", games}, {"answer", chosen.empty() ? std::string("cancel") : chosen}});
    if (chosen.empty()) return std::nullopt;
    if (state && !library.chosenState().isEmpty()) *state = library.chosenState().toStdString();
    return chosen;
}

void RememberPlayedGame(QtPlatform& platform, const std::string& path, const Game& game) {
    if (path.empty() || !game.window || game.window->card < 1) return;
    RecentGame g;
    g.path = QString::fromStdString(path);
    g.name = QString::fromStdString(game.settings.thegamename);
    if (g.name.isEmpty()) g.name = QFileInfo(g.path).completeBaseName();
    g.lastPlayed = QDateTime::currentDateTimeUtc();
    const Picture& s = platform.qtWindow().surface();
    if (s.width() > 0 && s.height() > 0) {
        // QImage only wraps the surface's pixels, four bytes each with no padding between rows;
        // scaled() then makes a copy. A 512 by 342 card comes out as 240 by 160, since the width
        // reaches its limit first.
        QImage card(reinterpret_cast<const uchar*>(s.pixels().data()), s.width(), s.height(), s.width() * 4,
                    QImage::Format_RGB32);
        QBuffer png(&g.thumbnail);
        png.open(QIODevice::WriteOnly);
        card.scaled(240, 168, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&png, "PNG");
    }
    LibraryStore().remember(g);
}

namespace {
// Takes drops of games on the game window: each opens in a new player (the
// one-game-a-player rule keeps this one's game as it is).
class GameDropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::DragEnter || ev->type() == QEvent::DragMove) {
            // Drag enter and move events derive from QDropEvent, so one cast serves both.
            // Returning false leaves other drags to the window.
            auto* e = static_cast<QDropEvent*>(ev);
            if (DroppedGame(e->mimeData()).isEmpty()) return false;
            e->acceptProposedAction();
            return true;
        }
        if (ev->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(ev);
            const QString game = DroppedGame(e->mimeData());
            if (game.isEmpty()) return false;
            e->acceptProposedAction();
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {game});
            return true;
        }
        return QObject::eventFilter(obj, ev);
    }
};
}  // namespace

void OpenDroppedGames(QtPlatform& platform) {
    QtWindow& w = platform.qtWindow();
    w.setAcceptDrops(true);
    // The window is the filter's parent and deletes it.
    w.installEventFilter(new GameDropFilter(&w));
}

}  // namespace kl
