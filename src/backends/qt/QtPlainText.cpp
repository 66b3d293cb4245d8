/*
 * Makes a game's text fit to show in Qt widgets: labels stop interpreting markup, titles keep Qt's
 * placeholder literal, and long dialog text is cut, cleaned and given wrap points in one pass,
 * after which its wrapped height can be measured.
 */
#include "backends/qt/QtPlainText.h"

#include <QFontMetrics>
#include <QLabel>

#include "formats/text/Utf8.h"

namespace kl {

void MakePlain(QWidget& w) {
    auto plain = [](QLabel* label) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    };
    // findChildren below searches every depth but leaves out w itself.
    if (auto* label = qobject_cast<QLabel*>(&w)) plain(label);
    for (QLabel* label : w.findChildren<QLabel*>()) plain(label);
}

QString PlainTitle(const std::string& utf8) {
    return QString::fromStdString(utf8).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString ShownText(const std::string& text, size_t maxChars) {
    constexpr int kRun = 30;
    const size_t bytes = utf8::Offset(text, maxChars);
    const QString s = QString::fromUtf8(text.data(), qsizetype(bytes));
    QString out;
    out.reserve(s.size() + s.size() / kRun + 1);
    int run = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        const char16_t u = c.unicode();
        // The separators of the game's script text, which fonts have no glyph
        // for, as the game source's notation writes them.
        if (u >= 0x1C && u <= 0x1F) {
            static const char* const kNames[] = {"{x1C}", "{GS}", "{RS}", " | "};
            out += QString::fromLatin1(kNames[u - 0x1C]);
            run = 0;
            continue;
        }
        if (u == '\r') {
            // CR LF gives one line feed: the CR is dropped here and the LF follows on the next
            // pass.
            if (i + 1 < s.size() && s[i + 1] == QChar('\n')) continue;
            c = QChar('\n');
        }
        if (c.isSpace() || u == 0x200B) {
            run = 0;
        } else if (++run > kRun && !c.isLowSurrogate()) {
            // With 31 letters in a row the break goes before the 31st, which starts the new run at
            // 1. A low surrogate gets none before it, so a pair stays whole.
            out += QChar(char16_t(0x200B));
            run = 1;
        }
        out += c;
    }
    if (bytes < text.size()) out += QChar(char16_t(0x2026));
    return out;
}

int WrappedHeight(const QFont& font, const QString& text, int width) {
    if (text.isEmpty()) return 0;
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text).height();
}

}  // namespace kl
