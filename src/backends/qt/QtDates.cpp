// The current date and time in the forms of the system's locale.
#include <QDateTime>
#include <QLocale>

#include "backends/qt/QtPlatform.h"

namespace kl {

namespace {
// The locale's long time form without its time zone name: the player's
// long time is the clock time with seconds.
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.trimmed();
}
}  // namespace

std::string QtPlatform::dateTimeText(DateTimeForm form) const {
    QLocale loc = QLocale::system();
    QDateTime now = QDateTime::currentDateTime();
    QString text;
    switch (form) {
        case DateTimeForm::LongDate: text = loc.toString(now.date(), QLocale::LongFormat); break;
        case DateTimeForm::ShortDate: text = loc.toString(now.date(), QLocale::ShortFormat); break;
        case DateTimeForm::LongTime:
            text = loc.toString(now.time(), withoutTimeZone(loc.timeFormat(QLocale::LongFormat)));
            break;
        case DateTimeForm::ShortTime: text = loc.toString(now.time(), QLocale::ShortFormat); break;
    }
    return text.toStdString();
}

}  // namespace kl
