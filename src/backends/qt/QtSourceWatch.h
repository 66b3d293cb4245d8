// --watch on Qt: the game's source folder watched (every folder in it and
// every file), and the game played again (SourceReload) a moment after the
// last change of a burst, between runs of its scripts. Each outcome is one
// line on standard error and a notice in the window title: "reloaded", or
// the findings of an edit that was not played, until the next change.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "backends/qt/SourceReload.h"

namespace kl {

class QtPlatform;

class QtSourceWatch : public QObject {
public:
    QtSourceWatch(QtPlatform& platform, Game& game, std::string sourceDir);
    // Watches from now on (the game has opened).
    void start();
    // Told of each outcome (the tests).
    std::function<void(const SourceReload::Outcome&)> onOutcome;

private:
    void Watch();
    void Changed();
    void Reload();
    void Notice(const std::string& text);
    QtPlatform& platform_;
    Game& game_;
    std::string dir_;
    SourceReload reload_;
    QFileSystemWatcher watcher_;
    QTimer settle_;   // a burst of changes (an editor's save) ends
    QTimer unmark_;   // the title's notice goes
    std::string marked_;  // the title with the notice, while it shows
    std::string title_;   // the game's own title under it
};

}  // namespace kl
