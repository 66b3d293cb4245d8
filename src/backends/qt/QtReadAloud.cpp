/*
 * Watches the game field's document and hands new text to the speech engine once changes have
 * paused. Each change made while the field is read-only restarts a single-shot timer, and its
 * timeout compares the text with what was last read.
 */
#include "backends/qt/QtReadAloud.h"

#include <QTextDocument>
#include <QTextEdit>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtSpeech.h"
#include "backends/qt/QtWindow.h"

namespace kl {

QtReadAloud::QtReadAloud(QtPlatform& platform) : p_(platform) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &QtReadAloud::readNew);
}

void QtReadAloud::setOn(bool on) {
    if (on == bool(watch_)) return;
    if (!on) {
        disconnect(watch_);
        watch_ = {};
        pause_.stop();
        return;
    }
    QTextEdit* field = p_.qtWindow().fieldWidget();
    // What the game has written so far is said too.
    said_.clear();
    pause_.start(kPauseMs);
    watch_ = connect(field->document(), &QTextDocument::contentsChange, this, [this, field](int, int, int) {
        if (field->isReadOnly()) {
            pause_.start(kPauseMs);
        } else {
            // The player's typing: known already, so not said.
            said_ = field->toPlainText();
        }
    });
}

void QtReadAloud::readNew() {
    const QString now = p_.qtWindow().fieldWidget()->toPlainText();
    // With "Hello" read before, "Hello world" gives " world", trimmed below to "world"; "Bye" does
    // not start with it and is said whole.
    QString fresh = now.startsWith(said_) ? now.mid(said_.size()) : now;
    said_ = now;
    fresh = fresh.trimmed();
    if (fresh.isEmpty()) return;
    p_.record("readaloud", {{"text", fresh.toStdString()}});
    if (Speaker* s = p_.speaker()) s->say(fresh);
}

}  // namespace kl
