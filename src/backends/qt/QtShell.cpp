/*
 * Draws and places two helper windows, an information dialog and a borderless cover, and turns
 * their Qt events into callbacks that the owner sets. The dialog's parts are built once and
 * refitted from an AboutLayout at each show(); textHeight() can measure the text beforehand. The
 * cover keeps the rectangle asked for beside the one really used, so that geometry() can answer in
 * the caller's terms.
 */
#include "backends/qt/QtShell.h"

#include <QGuiApplication>
#include <QScreen>

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

#include "backends/qt/FontMap.h"
#include "backends/qt/QtPlainText.h"

namespace kl {

namespace {

QRect ToQ(const Rect& r) { return {r.left, r.top, r.width, r.height}; }

// The transparent click target over the web address: the press is claimed,
// the release acts.
class LinkArea : public QWidget {
public:
    // Takes a pointer to the dialog's callback, not a copy: this is built in the dialog's
    // constructor, before setOnAddressClicked() can have been called, and has to see what is set
    // later.
    LinkArea(QWidget* parent, std::function<void()>* onClick) : QWidget(parent), onClick_(onClick) {
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (*onClick_) (*onClick_)();
    }

private:
    std::function<void()>* onClick_;
};

}  // namespace

QtAboutBox::QtAboutBox() {
    setWindowTitle(" ");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setFont(MacFont(0, 13));
    credit_ = new QLabel(this);
    credit_->setAlignment(Qt::AlignHCenter);
    credit_->setFont(MacFont(0, 11));
    address_ = new QLabel(this);
    address_->setAlignment(Qt::AlignHCenter);
    address_->setFont(MacFont(0, 11));
    link_ = new LinkArea(this, &onAddress_);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    MakePlain(*this);
    QObject::connect(ok_, &QPushButton::clicked, this, [this] {
        if (onOk_) onOk_();
        else hide();
    });
}

int QtAboutBox::textHeight(const std::string& text, int width) {
    // Font and wrapping must match those of text_, or the height measured here would not suit the
    // label. 100000 is only a bound tall enough not to limit the text; carriage returns break
    // lines as they do in show().
    QFontMetrics fm(MacFont(0, 13));
    return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignHCenter,
                           QString::fromStdString(text).replace('\r', '\n'))
        .height();
}

void QtAboutBox::show(const AboutLayout& l) {
    layout_ = l;
    setFixedSize(l.width, l.height);
    text_->setGeometry(ToQ(l.text));
    text_->setText(QString::fromStdString(l.aboutText).replace('\r', '\n'));
    credit_->setGeometry(ToQ(l.credit));
    credit_->setText(QString::fromStdString(l.creditText));
    address_->setGeometry(ToQ(l.address));
    address_->setText(QString::fromStdString(l.addressText));
    QPalette ap = address_->palette();
    ap.setColor(QPalette::WindowText, QColor(l.addressColor.r, l.addressColor.g, l.addressColor.b));
    address_->setPalette(ap);
    link_->setGeometry(ToQ(l.link));
    // The click area has to lie above the address label, or the label would be the widget under
    // the pointer.
    link_->raise();
    ok_->setGeometry(ToQ(l.ok));
    QDialog::show();
    raise();
    activateWindow();
}

QtDesktopShield::QtDesktopShield() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

void QtDesktopShield::show(const Rect& r) {
    placing_ = true;
    // The original left its own screen-wide menu bar above the shield; here
    // the menus are in the game's window, so the shield covers that strip too
    // (the game still sees the place it asked for).
    asked_ = r;
    QRect g = ToQ(r);
    // Only a top of 1 to 24 is stretched. setTop() keeps the bottom edge: on a screen starting at
    // 0, top 20 and height 460 become top 0 and height 480, and geometry() turns them back into 20
    // and 460.
    if (QScreen* s = QGuiApplication::screenAt(g.center()); s && r.top > 0 && r.top <= 24) g.setTop(s->geometry().top());
    setGeometry(g);
    // Shown while placing_ is still set, because Qt holds back a hidden widget's move event until
    // it is shown, and that one must not reach onMoved_.
    if (!isVisible()) QWidget::show();
    placing_ = false;
}

Rect QtDesktopShield::geometry() const {
    QRect g = QWidget::geometry();
    if (asked_.width > 0 && g.top() < asked_.top) g.setTop(asked_.top);
    return {g.x(), g.y(), g.width(), g.height()};
}

bool QtDesktopShield::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && onActivate_) onActivate_();
    return QWidget::event(e);
}

void QtDesktopShield::mousePressEvent(QMouseEvent* e) {
    e->ignore();  // not claimed
    if (onMouseDown_) onMouseDown_();
}

void QtDesktopShield::moveEvent(QMoveEvent*) {
    if (!placing_ && onMoved_) onMoved_();
}

}  // namespace kl
