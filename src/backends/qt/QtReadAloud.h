// Reading the game's text aloud (a player setting): what the game adds to
// its field is said by the speech engine once the game has stopped writing
// for a moment; when the game replaces the text, the new text is said. What
// the player types into the field is not read back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace kl {

class QtPlatform;

class QtReadAloud : public QObject {
    Q_OBJECT
public:
    explicit QtReadAloud(QtPlatform& platform);
    // From now on the field's new text is read aloud (on), or no longer.
    void setOn(bool on);
    void install() { setOn(true); }
    // How long the game's writing must pause before its new text is said.
    static constexpr int kPauseMs = 300;

private:
    void readNew();
    QtPlatform& p_;
    QString said_;  // the field's text as it was last read
    QTimer pause_;
    QMetaObject::Connection watch_;
};

}  // namespace kl
