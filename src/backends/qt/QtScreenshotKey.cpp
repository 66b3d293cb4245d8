/*
 * Grabs the game window into a PNG named after its title and the time. The shortcut made in
 * install() runs save(), which gets its directory from Folder(); the handler then records the path
 * and flashes the outcome. An empty path means failure throughout.
 */
#include "backends/qt/QtScreenshotKey.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPlayerKeys.h"
#include "backends/qt/QtWindow.h"

namespace kl {

QtScreenshotKey::QtScreenshotKey(QtPlatform& platform) : p_(platform) {}

QString QtScreenshotKey::Folder() {
    // The desktop's own name for the pictures folder, as xdg-user-dir gives it.
    QString pictures;
    QProcess ask;
    ask.start("xdg-user-dir", {"PICTURES"});
    // A tool that is missing, takes over two seconds or exits with an error leaves pictures empty,
    // which does not stop the save: Qt's own location is used instead.
    if (ask.waitForFinished(2000) && ask.exitCode() == 0) pictures = QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed();
    if (pictures.isEmpty() || !QDir::isAbsolutePath(pictures))
        pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures + "/Kestrelite";
}

QString QtScreenshotKey::save() {
    QtWindow& w = p_.qtWindow();
    const QString folder = Folder();
    if (!QDir().mkpath(folder)) return {};
    QString name = QString::fromStdString(w.title()).simplified();
    // A slash left in the title would be taken as a folder in the path: "Maze: 1/2" becomes "Maze_
    // 1_2".
    name.replace(QRegularExpression("[^A-Za-z0-9 ._-]"), "_");
    if (name.isEmpty()) name = "Kestrelite";
    const QString path =
        folder + "/" + name + " " + QDateTime::currentDateTime().toString("yyyy-MM-dd hh.mm.ss") + ".png";
    if (!w.grab().save(path, "PNG")) return {};
    return path;
}

void QtScreenshotKey::install() {
    QtWindow& w = p_.qtWindow();
    auto* key = new QShortcut(QKeySequence(Qt::Key_F12), &w);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this, &w] {
        const QString path = save();
        p_.record("screenshot", {{"path", path.toStdString()}});
        FlashTitle(w, path.isEmpty() ? QString("The picture could not be saved") : "Saved to " + path);
    });
}

}  // namespace kl
