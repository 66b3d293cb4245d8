// F12 saves the game window as a PNG in the pictures folder
// (xdg-user-dir PICTURES, then Kestrelite/) and says where in the window's
// title for two seconds.
#pragma once

#include <QObject>
#include <QString>

namespace kl {

class QtPlatform;

class QtScreenshotKey : public QObject {
    Q_OBJECT
public:
    explicit QtScreenshotKey(QtPlatform& platform);
    void install();
    // Saves the window now; the file's path, or "" when it cannot be written.
    QString save();
    // The folder shots go to.
    static QString Folder();

private:
    QtPlatform& p_;
};

}  // namespace kl
