#include "backends/qt/QtNumberField.h"

#include <QKeyEvent>

#include "backends/qt/QtWindow.h"

namespace kl {

QtNumberField::QtNumberField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { filterChange(); });
}

void QtNumberField::applyLimit() { setMaxLength(rules_.LimitText > 0 ? rules_.LimitText : 32767); }

void QtNumberField::keyPressEvent(QKeyEvent* e) {
    // Command keys (Ctrl+V, Ctrl+A ...) are menu commands, not typing; what
    // they change goes through the paste filter.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const std::string key = GameKeyText(e->key(), e->text());
    // Keys that type nothing (Home, End, a modifier) move or do nothing;
    // Escape belongs to the dialog's Cancel button.
    if (command || key.empty() || key == "\x1b") {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (rules_.KeyDown(key, text().toStdString(), at) == NumberField::KeyAnswer::Refuse) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    // A key that changed nothing (Return, backspace at the start) must not
    // let the next paste through unfiltered.
    rules_.blocktextchange = false;
}

void QtNumberField::filterChange() {
    if (filtering_) return;
    const std::string now = text().toStdString();
    const std::string kept = rules_.TextChange(now);
    if (kept == now) return;
    filtering_ = true;
    const int cursor = cursorPosition();
    setText(QString::fromStdString(kept));
    setCursorPosition(std::min(cursor, int(text().size())));
    filtering_ = false;
}

}  // namespace kl
