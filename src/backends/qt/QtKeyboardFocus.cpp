#include "backends/qt/QtKeyboardFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <utility>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"

namespace kl {

QtKeyboardFocus::QtKeyboardFocus(QtPlatform& platform, std::function<bool()> gameTakesKeys)
    : p_(platform), gameTakesKeys_(std::move(gameTakesKeys)) {}

void QtKeyboardFocus::install() {
    QtWindow& w = p_.qtWindow();
    installed_ = true;
    for (int i = 0; i < 8; ++i) {
        QPushButton* b = w.buttonWidget(i);
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
    }
    // Tab goes through the buttons in their order, then the field.
    for (int i = 0; i < 7; ++i) QWidget::setTabOrder(w.buttonWidget(i), w.buttonWidget(i + 1));
    QWidget::setTabOrder(w.buttonWidget(7), w.fieldWidget());
    w.fieldWidget()->installEventFilter(this);
    w.fieldWidget()->setAccessibleName("Game text");
    w.canvas()->setAccessibleName("Card picture");
    // F10 opens the first menu, as on other desktops' applications.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &w);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [&w] {
        QMenuBar* bar = w.findChild<QMenuBar*>();
        if (!bar) return;
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->menu()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(a);
                return;
            }
    });
}

void QtKeyboardFocus::cardShown(int card) {
    if (!installed_) return;
    QtWindow& w = p_.qtWindow();
    w.canvas()->setAccessibleName("Card picture " + QString::number(card));
    // Once the card's buttons are laid out.
    QTimer::singleShot(0, &w, [&w] {
        if (!w.isActiveWindow() || !w.field().readOnly()) return;
        for (int i = 0; i < 8; ++i) {
            QPushButton* b = w.buttonWidget(i);
            if (b->isVisible() && b->isEnabled()) {
                b->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    });
}

bool QtKeyboardFocus::fieldTab(const QKeyEvent& e) {
    QtWindow& w = p_.qtWindow();
    // Ctrl+Tab always leaves the field; a plain Tab does when the game would
    // not see it (the field shows text, and no Key Down script takes keys).
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    if (!ctrl && (!w.field().readOnly() || gameTakesKeys_())) return false;
    const bool forward = e.key() == Qt::Key_Tab && !(e.modifiers() & Qt::ShiftModifier);
    // Forward to the first button, back to the last: round the chain.
    QPushButton* to = nullptr;
    for (int n = 0; n < 8; ++n) {
        QPushButton* b = w.buttonWidget(forward ? n : 7 - n);
        if (b->isVisible() && b->isEnabled()) {
            to = b;
            break;
        }
    }
    if (!to) return false;  // nothing else takes the focus: the key stays the field's
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool QtKeyboardFocus::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    QtWindow& w = p_.qtWindow();
    QTextEdit* field = w.fieldWidget();
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (obj == field) return tab && fieldTab(*e);
    auto* button = qobject_cast<QPushButton*>(obj);
    if (!button) return false;
    if (tab) return false;  // the focus moves
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;  // shortcuts
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        if (!e->isAutoRepeat()) button->click();
        return true;
    }
    // Any other key is the game's, as if typed with the field in front.
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    QApplication::sendEvent(field, &copy);
    return true;
}

}  // namespace kl
