#include "backends/qt/QtTextWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QShortcut>

#include "backends/qt/QtGeometry.h"
#include "backends/qt/QtMenus.h"
#include "backends/qt/QtPlainText.h"

namespace kl {

QtTextWindowWidget::QtTextWindowWidget(MenuBar& menus) : QWidget(nullptr, Qt::Window), menus_(menus) {
    setAttribute(Qt::WA_DeleteOnClose);
    bar_ = new QMenuBar(this);
    view_ = std::make_unique<QtMenuView>(menus, bar_, false);
    content_ = new QWidget(this);
    field_ = new QPlainTextEdit(content_);
    QFont f = field_->font();
    f.setPointSize(TextWindowLayout::kFontSize);
    field_->setFont(f);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const int mh = bar_->sizeHint().height();
    setMinimumSize(TextWindowLayout::kMinSize, TextWindowLayout::kMinSize + mh);
    setMaximumSize(TextWindowLayout::kMaxSize, TextWindowLayout::kMaxSize + mh);
    setContentSize(TextWindowLayout::kWidth, TextWindowLayout::kHeight);
    // Escape closes it too (Close, Ctrl+W, is the game's menu item).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// The menus' enabled items follow the window in front (Close is enabled
// while this one is): at once, not only once a menu has been opened.
bool QtTextWindowWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) menus_.refresh();
    return QWidget::event(e);
}

// The copy of the menus goes before the widgets it names.
QtTextWindowWidget::~QtTextWindowWidget() { view_.reset(); }

void QtTextWindowWidget::setContentSize(int width, int height) {
    resize(width, height + bar_->sizeHint().height());
}

void QtTextWindowWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int mh = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), mh);
    content_->setGeometry(0, mh, width(), height() - mh);
    const Rect r = TextWindowLayout::Field(content_->width(), content_->height());
    field_->setGeometry(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
}

void QtTextWindowWidget::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted() && onClosed_) onClosed_();
}

QtTextWindow::~QtTextWindow() { delete widget_.data(); }

Rect QtTextWindow::geometry() const {
    if (!widget_) return {0, 0, TextWindowLayout::kWidth, TextWindowLayout::kHeight};
    QWidget* c = widget_->content();
    QPoint p = widget_->isVisible() ? c->mapToGlobal(QPoint(0, 0)) : widget_->geometry().topLeft() + c->pos();
    return {p.x(), p.y(), c->width(), c->height()};
}

void QtTextWindow::show(const std::string& title, const std::string& text, const Rect& g) {
    if (!widget_) {
        widget_ = new QtTextWindowWidget(menus_);
        // Closed is gone: the next show makes a fresh window.
        widget_->setOnClosed([this] { widget_.clear(); });
    }
    title_ = title;
    text_ = text;
    QtTextWindowWidget* w = widget_.data();
    w->setWindowTitle(PlainTitle(title));
    // The game's lines end with Chr(13).
    QString shown = QString::fromStdString(text);
    shown.replace("\r\n", "\n").replace(QChar('\r'), QChar('\n'));
    w->field()->setPlainText(shown);
    w->setContentSize(g.width, g.height);
    w->show();
    // Positions name the content area, as for the game window; the frame is
    // known once the window is shown.
    QRect frame = w->frameGeometry(), inner = w->geometry();
    w->move(QtCoordinate(int64_t(g.left) - (inner.x() - frame.x()) - w->content()->x()),
            QtCoordinate(int64_t(g.top) - (inner.y() - frame.y()) - w->content()->y()));
    w->raise();
    w->activateWindow();
    if (onShown_) onShown_(title, text, g);
}

void QtTextWindow::close() {
    if (widget_) widget_->close();
}

bool QtTextWindow::isActive() const { return widget_ && widget_->isActiveWindow(); }

}  // namespace kl
