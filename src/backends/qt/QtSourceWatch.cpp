#include "backends/qt/QtSourceWatch.h"

#include <QDirIterator>
#include <cstdio>

#include "backends/qt/QtPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl {

namespace {
// How long the folder stays unchanged before the game is played again.
constexpr int kSettleMs = 250;
// How long the title says "reloaded".
constexpr int kNoticeMs = 3000;
}  // namespace

QtSourceWatch::QtSourceWatch(QtPlatform& platform, Game& game, std::string sourceDir)
    : platform_(platform), game_(game), dir_(std::move(sourceDir)), reload_(game, dir_) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    unmark_.setSingleShot(true);
    unmark_.setInterval(kNoticeMs);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Changed(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Changed(); });
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Between runs of the scripts, never inside one's yield or a held stop.
        platform_.post([this] { Reload(); });
    });
    connect(&unmark_, &QTimer::timeout, this, [this] {
        if (game_.window && game_.window->win.title() == marked_) game_.window->win.setTitle(title_);
        marked_.clear();
    });
}

void QtSourceWatch::start() {
    reload_.start();
    Watch();
}

void QtSourceWatch::Watch() {
    // Files replaced by an editor (written anew and renamed) leave the
    // watch: the list is made again after each change.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    const QString root = QString::fromStdString(dir_);
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    watcher_.addPaths(paths);
}

void QtSourceWatch::Changed() { settle_.start(); }

void QtSourceWatch::Notice(const std::string& text) {
    std::fprintf(stderr, "kestrelite: %s\n", text.c_str());
    if (!game_.window) return;
    Window& win = game_.window->win;
    if (marked_.empty() || win.title() != marked_) title_ = win.title();
    marked_ = title_ + " \u2014 " + text;
    win.setTitle(marked_);
}

void QtSourceWatch::Reload() {
    Watch();
    if (!game_.window || platform_.insideScript() || game_.window->engine.runDepth > 0) {
        settle_.start();  // a run is going on: after it
        return;
    }
    // The title the version playing set is what a new notice sits on.
    if (!marked_.empty() && game_.window->win.title() == marked_) game_.window->win.setTitle(title_);
    marked_.clear();
    SourceReload::Outcome o = reload_.reload();
    if (o.played) {
        Notice("reloaded " + dir_ + ", card " + std::to_string(o.card) + ", " + std::to_string(o.kept) +
               " variables kept");
        unmark_.start();
    } else {
        unmark_.stop();
        Notice("not played: " + std::to_string(o.findings.size()) + (o.findings.size() == 1 ? " finding" : " findings") +
               " in " + dir_ + "; waiting for the next change");
        for (const std::string& f : o.findings) std::fprintf(stderr, "  %s\n", f.c_str());
    }
    if (onOutcome) onOutcome(o);
}

}  // namespace kl
