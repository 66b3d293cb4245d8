#include "backends/qt/QtTextField.h"

#include <algorithm>
#include <utility>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "formats/text/Utf8.h"
#include "backends/qt/FontMap.h"

namespace kl {

QtTextField::QtTextField(QWidget* parent) : e_(new QTextEdit(parent)) {
    e_->setAcceptRichText(false);
    e_->setFrameShape(QFrame::NoFrame);
    e_->setFont(MacFontNamed("geneva", 12));
    e_->setLineWrapMode(QTextEdit::WidgetWidth);
    e_->document()->setDocumentMargin(2);
    // Black on white whatever the desktop theme, as the game was made.
    QPalette p = e_->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Window, Qt::white);
    e_->setPalette(p);
    // Any change the field did not make itself (typing, pasting, the edit
    // menu) leaves its size to be counted again.
    // (Connected through the timer, which lives exactly as long as this.)
    QObject::connect(e_->document(), &QTextDocument::contentsChange, &turn_, [this](int, int removed, int added) {
        if (!ownEdits_ && (removed || added)) sizeKnown_ = false;
    });
    turn_.setSingleShot(true);
    QObject::connect(&turn_, &QTimer::timeout, &turn_, [this] { endTurn(); });
}

namespace {
// What toPlainText() makes of the document's characters: paragraph and line
// separators read as line ends, a no-break space as a space.
QString AsPlainText(QString t) {
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
        else if (u == QChar::Nbsp) c = u' ';
    }
    return t;
}

// Code points of t (a surrogate pair is one).
size_t CodePoints(const QString& t) {
    size_t n = size_t(t.size());
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t.at(i).isHighSurrogate() && t.at(i + 1).isLowSurrogate()) --n, ++i;
    return n;
}

// Marks the field's own edits while they run.
struct OwnEdit {
    explicit OwnEdit(int& n) : n_(n) { ++n_; }
    ~OwnEdit() { --n_; }
    int& n_;
};
}  // namespace

void QtTextField::countSize() const {
    if (sizeKnown_) return;
    commit();
    const QString t = e_->toPlainText();
    bytes_ = size_t(t.toUtf8().size());
    chars_ = CodePoints(t);
    sizeKnown_ = true;
}

void QtTextField::counted(const QString& text, bool added) {
    if (!sizeKnown_) return;
    const QString t = AsPlainText(text);
    const size_t b = size_t(t.toUtf8().size()), c = CodePoints(t);
    if (added) {
        bytes_ += b;
        chars_ += c;
    } else {
        bytes_ -= std::min(bytes_, b);
        chars_ -= std::min(chars_, c);
    }
}

int QtTextField::units() const { return e_->document()->characterCount() - 1; }

void QtTextField::scrollLater() {
    scrollWanted_ = true;
    if (!turn_.isActive()) turn_.start(0);
}

void QtTextField::commit() const {
    if (held_.isEmpty()) return;
    const QString text = std::exchange(held_, QString());
    OwnEdit own(ownEdits_);
    // At the end, where the insertion point was when it was printed; the
    // field's own insertion point, there too, moves on with it.
    QTextCursor c(e_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text, heldFormat_);
}

void QtTextField::endTurn() {
    commit();
    if (std::exchange(scrollWanted_, false)) e_->ensureCursorVisible();
}

Rect QtTextField::geometry() const {
    QRect g = e_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}
void QtTextField::setGeometry(const Rect& r) { e_->setGeometry(r.left, r.top, r.width, r.height); }
void QtTextField::setVisible(bool v) {
    visible_ = v;
    e_->setVisible(v);
}
void QtTextField::setReadOnly(bool r) {
    commit();
    e_->setReadOnly(r);
    e_->setCursorWidth(r ? 0 : 1);  // no insertion point shows while the field is read-only
    // Keep the caret visible while input is possible.
    e_->setTextInteractionFlags(r ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                  : Qt::TextEditorInteraction);
}

std::string QtTextField::text() const {
    commit();
    // QTextEdit writes paragraph ends as U+2029; the game's line end is Chr(13).
    QString t = e_->toPlainText();
    t.replace(QChar('\n'), QChar('\r'));
    return t.toStdString();
}

size_t QtTextField::textSize() const {
    countSize();
    return bytes_;
}

void QtTextField::setText(const std::string& utf8) { setStyledText(utf8, {}); }

void QtTextField::setStyledText(const std::string& utf8, const StyleRuns& runs) {
    runs_ = runs;
    OwnEdit own(ownEdits_);
    held_.clear();  // replaced unseen
    cancelScroll();
    QString all = QString::fromStdString(utf8);
    all.replace(QChar('\r'), QChar('\n'));
    e_->clear();
    bytes_ = chars_ = 0;
    sizeKnown_ = true;
    QTextCursor c(e_->document());
    QTextCharFormat base;
    base.setFont(MacFontNamed("geneva", 12));
    base.setForeground(QColor(Qt::black));
    if (runs.empty()) {
        counted(all, true);  // first, as in insertText
        c.insertText(all, base);
        return;
    }
    // Run offsets are byte offsets in the stored text.
    for (size_t i = 0; i < runs.size(); ++i) {
        size_t from = std::min<size_t>(runs[i].offset, utf8.size());
        size_t to = i + 1 < runs.size() ? std::min<size_t>(runs[i + 1].offset, utf8.size()) : utf8.size();
        if (i == 0) from = 0;
        if (to <= from) continue;
        QString piece = QString::fromStdString(utf8.substr(from, to - from));
        piece.replace(QChar('\r'), QChar('\n'));
        counted(piece, true);
        c.insertText(piece, MacCharFormat(runs[i]));
    }
}

int QtTextField::toUnits(int cp) const {
    commit();
    countSize();
    if (size_t(std::max(cp, 0)) >= chars_) return units();  // the end, uncounted
    std::string t = text();
    size_t off = utf8::Offset(t, size_t(std::max(cp, 0)));
    return QString::fromStdString(t.substr(0, off)).size();
}

int QtTextField::toCodePoints(int units) const {
    commit();
    countSize();
    if (units >= this->units()) return int(chars_);
    QString t = e_->toPlainText().left(units);
    return int(utf8::Length(t.toStdString()));
}

int QtTextField::selStart() const {
    commit();
    return toCodePoints(e_->textCursor().selectionStart());
}
int QtTextField::selLength() const {
    commit();
    QTextCursor c = e_->textCursor();
    return toCodePoints(c.selectionEnd()) - toCodePoints(c.selectionStart());
}

void QtTextField::setSelection(int start, int length) {
    commit();
    QTextCursor c(e_->document());
    int n = e_->document()->characterCount() - 1;
    int a = std::clamp(toUnits(start), 0, n);
    int b = std::clamp(toUnits(start + std::max(length, 0)), a, n);
    // Setting the selection it already has keeps the style waiting at the
    // insertion point (SETFIELDBOLD, then PRINT at the same place).
    QTextCursor now = e_->textCursor();
    if (now.anchor() == a && now.position() == b) {
        scrollLater();
        return;
    }
    cancelScroll();
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    e_->setTextCursor(c);  // scrolls the insertion point into view
}

void QtTextField::selectEnd() {
    if (!held_.isEmpty()) {  // the insertion point is at the end of the held text
        scrollLater();
        return;
    }
    QTextCursor now = e_->textCursor();
    if (!now.hasSelection() && now.atEnd()) {  // kept, with the style waiting there
        scrollLater();
        return;
    }
    cancelScroll();
    now.movePosition(QTextCursor::End);
    e_->setTextCursor(now);
}

void QtTextField::insertText(const std::string& utf8) {
    QString s = QString::fromStdString(utf8);
    s.replace(QChar('\r'), QChar('\n'));
    // Printed at the end of the read-only field: held for the turn's end.
    // The text takes the style of the insertion point, as QTextCursor's own
    // insertText gives it.
    if (!held_.isEmpty()) {
        counted(s, true);
        held_ += s;
        scrollLater();
        return;
    }
    if (e_->isReadOnly() && sizeKnown_) {
        QTextCursor at = e_->textCursor();
        if (!at.hasSelection() && at.atEnd()) {
            heldFormat_ = at.charFormat();
            heldFormat_.clearProperty(QTextFormat::ObjectType);
            counted(s, true);
            held_ = s;
            scrollLater();
            return;
        }
    }
    OwnEdit own(ownEdits_);
    QTextCursor c = e_->textCursor();
    // Counted first: the window's handlers of the change may set the text anew.
    if (c.hasSelection()) counted(c.selectedText(), false);
    counted(s, true);
    c.insertText(s);
    // New text at the end (PRINT) is scrolled into view, as the player reads
    // it: once, however many lines a script prints before it yields.
    scrollLater();
}

void QtTextField::scrollToTop() {
    commit();
    cancelScroll();
    e_->verticalScrollBar()->setValue(0);
}
void QtTextField::scrollToEnd() {
    commit();
    cancelScroll();
    e_->verticalScrollBar()->setValue(e_->verticalScrollBar()->maximum());
}

void QtTextField::setSelectionFont(const std::string& family) {
    QTextCharFormat f;
    f.setFontFamilies(MacFontNamed(QString::fromStdString(family), 0).families());
    commit();
    OwnEdit own(ownEdits_);
    e_->mergeCurrentCharFormat(f);
}
void QtTextField::setSelectionSize(int points) {
    QTextCharFormat f;
    f.setProperty(QTextFormat::FontPixelSize, std::max(points, 1));  // Mac points are pixels
    commit();
    OwnEdit own(ownEdits_);
    e_->mergeCurrentCharFormat(f);
}
void QtTextField::setSelectionColor(Color col) {
    QTextCharFormat f;
    f.setForeground(QColor(col.r, col.g, col.b));
    commit();
    OwnEdit own(ownEdits_);
    e_->mergeCurrentCharFormat(f);
}
void QtTextField::setSelectionStyle(int bit, bool on) {
    QTextCharFormat f;
    if (bit == StyleRun::Bold) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    if (bit == StyleRun::Italic) f.setFontItalic(on);
    if (bit == StyleRun::Underline) f.setFontUnderline(on);
    if (bit == StyleRun::Condensed || bit == StyleRun::Extended) {
        f.setFontLetterSpacingType(QFont::PercentageSpacing);
        f.setFontLetterSpacing(!on ? 100 : bit == StyleRun::Condensed ? 90 : 112);
    }
    commit();
    OwnEdit own(ownEdits_);
    e_->mergeCurrentCharFormat(f);
}

}  // namespace kl
