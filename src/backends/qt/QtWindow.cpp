#include "backends/qt/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "base/Keys.h"
#include "backends/qt/FontMap.h"
#include "backends/qt/QtGeometry.h"
#include "backends/qt/QtTextField.h"
#include "backends/qt/QtPlainText.h"

namespace kl {

// ---- push button ----

QtPushButton::QtPushButton(QWidget* parent) : b_(new QPushButton(parent)) {
    b_->setFocusPolicy(Qt::NoFocus);  // keys typed on a card reach the field
    b_->setFont(MacFontNamed("System", 0));  // the platform's default UI font
    b_->resize(129, 20);
    b_->hide();
}
Rect QtPushButton::geometry() const {
    QRect g = b_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}
void QtPushButton::setGeometry(const Rect& r) { b_->setGeometry(r.left, r.top, r.width, r.height); }
void QtPushButton::setVisible(bool v) {
    visible_ = v;
    b_->setVisible(v);
}
void QtPushButton::setCaption(const std::string& c) {
    caption_ = c;
    // An ampersand is shown as itself, not as a mnemonic.
    b_->setText(QString::fromStdString(c).replace("&", "&&"));
}
void QtPushButton::setBold(bool b) {
    QFont f = b_->font();
    f.setBold(b);
    b_->setFont(f);
}
void QtPushButton::setItalic(bool b) {
    QFont f = b_->font();
    f.setItalic(b);
    b_->setFont(f);
}
void QtPushButton::setUnderline(bool b) {
    QFont f = b_->font();
    f.setUnderline(b);
    b_->setFont(f);
}

// ---- the content area ----

class QtCanvas : public QWidget {
public:
    explicit QtCanvas(QtWindow* w) : QWidget(w), w_(w) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* e) override { w_->canvasPaint(e); }
    void mousePressEvent(QMouseEvent* e) override { w_->canvasMousePress(e); }
    void mouseMoveEvent(QMouseEvent* e) override { w_->canvasMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { w_->canvasMouseRelease(e); }
    void enterEvent(QEnterEvent*) override { w_->canvasEnter(); }
    void leaveEvent(QEvent*) override { w_->canvasLeave(); }

private:
    QtWindow* w_;
};

// ---- window ----

QtWindow::QtWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    canvas_ = new QtCanvas(this);
    canvas_->setFocusProxy(this);
    // The surface covers the whole content area: Qt need not erase first.
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fillAll(bg_);
    applySize();
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { paintPending(); });
    // Creation order of the controls: buttons 4, 3, 1, the field, then 0, 2, 5, 6, 7.
    auto make = [&](int i) {
        buttons_[size_t(i)] = std::make_unique<QtPushButton>(canvas_);
        QObject::connect(buttons_[size_t(i)]->widget(), &QPushButton::clicked, this, [this, i] {
            if (sink_ && !inputBlocked_) sink_->onButtonAction(i);
        });
    };
    make(4);
    make(3);
    make(1);
    field_ = std::make_unique<QtTextField>(canvas_);
    field_->setGeometry({279, 6, 265, 289});
    field_->widget()->installEventFilter(this);
    field_->widget()->setUndoRedoEnabled(false);  // the Undo item stays disabled
    QObject::connect(field_->widget(), &QTextEdit::textChanged, this, [this] {
        if (sink_) sink_->onFieldTextChange();
    });
    // The insertion point moving counts as a selection change, as in the game's field.
    QObject::connect(field_->widget(), &QTextEdit::cursorPositionChanged, this, [this] {
        if (sink_) sink_->onFieldSelChange();
    });
    QObject::connect(field_->widget(), &QTextEdit::selectionChanged, this, [this] {
        if (sink_) sink_->onFieldSelChange();
    });
    for (int i : {0, 2, 5, 6, 7}) make(i);
}

QtWindow::~QtWindow() = default;

TextField& QtWindow::field() { return *field_; }
QTextEdit* QtWindow::fieldWidget() { return field_->widget(); }
QWidget* QtWindow::canvas() { return canvas_; }

void QtWindow::setMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    bar->setParent(this);
    bar->show();
    applySize();
}

// The window is the menu bar's height taller than its content area. Laid
// out centred (full screen), the menu bar and the content area keep their
// size in the middle of the window, on black.
void QtWindow::applySize() {
    int mh = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const QSize content(surface_.width(), surface_.height() + mh);
    QPoint at(0, 0);
    if (centred_) {
        at = QPoint(std::max(0, (width() - content.width()) / 2), std::max(0, (height() - content.height()) / 2));
    }
    if (menuBar_) menuBar_->setGeometry(at.x(), at.y(), surface_.width(), mh);
    canvas_->setGeometry(at.x(), at.y() + mh, surface_.width(), surface_.height());
    if (!centred_) setFixedSize(content);
}

QSize QtWindow::contentSize() const {
    return {surface_.width(), surface_.height() + (menuBar_ ? menuBar_->sizeHint().height() : 0)};
}

void QtWindow::setCentredLayout(bool on) {
    if (on == centred_) return;
    centred_ = on;
    setAutoFillBackground(on);
    QPalette p = palette();
    p.setColor(QPalette::Window, on ? QColor(Qt::black) : QApplication::palette().color(QPalette::Window));
    setPalette(p);
    // The menu bar keeps the system's colours on the black.
    if (menuBar_) {
        // Set role by role: a palette copied whole would still take the window's black.
        QPalette system = QApplication::palette(), mp = menuBar_->palette();
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
            mp.setColor(role, system.color(role));
        menuBar_->setPalette(mp);
        menuBar_->setAutoFillBackground(on);
    }
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applySize();
}

void QtWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (centred_) applySize();
}

Rect QtWindow::geometry() const {
    // The content area on the screen.
    QPoint p = canvas_->mapToGlobal(QPoint(0, 0));
    if (!isVisible()) p = QWidget::geometry().topLeft() + canvas_->pos();
    return {p.x(), p.y(), surface_.width(), surface_.height()};
}

void QtWindow::setPosition(int left, int top) {
    // Positions name the content area, as on the original platform.
    QRect frame = frameGeometry(), inner = QWidget::geometry();
    move(QtCoordinate(int64_t(left) - (inner.x() - frame.x()) - canvas_->x()),
         QtCoordinate(int64_t(top) - (inner.y() - frame.y()) - canvas_->y()));
}

void QtWindow::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    surface_.resize(width, height, bg_);
    applySize();
}

int QtWindow::focusButton() const {
    // The window's focus child, also while another window is active.
    QWidget* f = focusWidget();
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (f && f == buttons_[i]->widget()) return int(i);
    return -1;
}

void QtWindow::setFocusButton(int index) {
    if (index >= 0 && index < int(buttons_.size())) buttons_[size_t(index)]->widget()->setFocus(Qt::OtherFocusReason);
    else if (focusButton() >= 0) fieldWidget()->setFocus(Qt::OtherFocusReason);
}

void QtWindow::setTitle(const std::string& t) {
    title_ = t;
    setWindowTitle(PlainTitle(t));
}

void QtWindow::setBackgroundColor(Color c) {
    // The window is erased in its new colour; the core draws on it again.
    bg_ = c;
    surface_.fillAll(c);
    // Only the content area takes the card's colour: the menu bar keeps the
    // system's palette, so its titles stay readable on a dark card.
    QPalette p = canvas_->palette();
    p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
    canvas_->setPalette(p);
    canvas_->update();
}

void QtWindow::show() {
    if (!isVisible() && beforeShow_) beforeShow_();
    QWidget::show();
    focusField();
}

void QtWindow::bringToFront() {
    raise();
    activateWindow();
    focusField();
}

// The game field keeps the keyboard focus whenever it can take it.
void QtWindow::focusField() {
    QTextEdit* f = field_->widget();
    if (f->isVisible() && f->isEnabled()) f->setFocus(Qt::OtherFocusReason);
}

void QtWindow::setDecorations(bool hideTitleBar) {
    bool wasVisible = isVisible();
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint;
    if (hideTitleBar) f = Qt::Window | Qt::FramelessWindowHint;
    else f |= Qt::WindowTitleHint;
    setWindowFlags(f);
    if (wasVisible) QWidget::show();
}

namespace {
// A display frame at 60 Hz, in milliseconds.
constexpr qint64 kFrameMs = 16;
// A frame is due this much early: a game's timer at the display's rate lands
// a little before or after its period, and waiting out the last millisecond
// would cost a wake-up of its own on nearly every frame.
constexpr qint64 kFrameSlackMs = 2;
}  // namespace

void QtWindow::update(const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    damage_ += QRect(r.left, r.top, r.width, r.height);
    scheduleFrame();
}

// The core asks for its drawing to be seen: it is, at the next frame. A
// script that moves a sprite a hundred times without yielding is painted
// when it yields (its line's background task, a WAIT), once.
void QtWindow::flush() { scheduleFrame(); }

void QtWindow::scheduleFrame() {
    if (damage_.isEmpty() || frameTimer_.isActive()) return;
    const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : kFrameMs;
    frameTimer_.start(since >= kFrameMs - kFrameSlackMs ? 0 : int(kFrameMs - since));
}

void QtWindow::paintPending() {
    frameTimer_.stop();
    if (damage_.isEmpty()) return;
    const QRegion r = std::exchange(damage_, QRegion());
    // A hidden canvas paints nothing; it is painted whole when shown.
    if (canvas_->isVisible()) canvas_->repaint(r);
}

Point QtWindow::mousePosition() const {
    QPoint p = canvas_->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

void QtWindow::canvasPaint(QPaintEvent* e) {
    // The surface is retained: the core draws into it whenever something
    // changes, so a repaint only shows it and never composes again.
    ++paints_;
    sincePaint_.start();
    QPainter p(canvas_);
    QImage img(reinterpret_cast<const uchar*>(std::as_const(surface_).pixels().data()), surface_.width(), surface_.height(),
               surface_.width() * 4, QImage::Format_RGB32);
    // Scaled windows show the picture by whole pixels, never blurred.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Only the rectangles asked for are converted and shown, not their
    // bounding box: a sprite move repaints its old and new places.
    for (const QRect& r : e->region()) p.drawImage(r.topLeft(), img, r);
    if (onFirstPaint_) std::exchange(onFirstPaint_, nullptr)();
}

void QtWindow::canvasMousePress(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressClaimed_ = sink_ && !inputBlocked_ && sink_->onMouseDown(int(e->position().x()), int(e->position().y()));
}

void QtWindow::canvasMouseMove(QMouseEvent* e) {
    if (!sink_ || inputBlocked_) return;
    int x = int(e->position().x()), y = int(e->position().y());
    if (e->buttons() & Qt::LeftButton) {
        if (pressClaimed_) sink_->onMouseDrag(x, y);
    } else {
        sink_->onMouseMove(x, y);
    }
}

void QtWindow::canvasMouseRelease(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressClaimed_) return;
    pressClaimed_ = false;
    if (sink_ && !inputBlocked_) sink_->onMouseUp(int(e->position().x()), int(e->position().y()));
}

void QtWindow::canvasEnter() {
    if (sink_ && !inputBlocked_) sink_->onMouseEnter();
}
void QtWindow::canvasLeave() {
    if (sink_ && !inputBlocked_) sink_->onMouseExit();
}

namespace {
// The Qt keys of the named keys (base/Keys.h).
constexpr std::pair<int, std::string_view> kQtKeys[] = {
    {Qt::Key_Return, keys::Return},    {Qt::Key_Enter, keys::Enter},   {Qt::Key_Tab, keys::Tab},
    {Qt::Key_Backspace, keys::Backspace}, {Qt::Key_Delete, keys::Delete}, {Qt::Key_Escape, keys::Escape},
    {Qt::Key_Left, keys::Left},        {Qt::Key_Right, keys::Right},   {Qt::Key_Up, keys::Up},
    {Qt::Key_Down, keys::Down},
};
}  // namespace

std::string GameKeyText(int key, const QString& text) {
    for (const auto& [qtKey, gameText] : kQtKeys)
        if (key == qtKey) return std::string(gameText);
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return {};
    return text.left(1).toStdString();
}

std::pair<int, QString> QtKeyOf(const std::string& k) {
    for (const auto& [qtKey, gameText] : kQtKeys)
        if (k == gameText) return {qtKey, keys::IsLineEnd(k) ? QString("\r") : QString::fromLatin1(k.data(), qsizetype(k.size()))};
    QString t = QString::fromStdString(k);
    return {t.isEmpty() ? 0 : int(t.toUpper().at(0).unicode()), t};
}

// A click on the card or a button would give the window the focus: the
// field takes it back, so keys typed on a card always reach it.
void QtWindow::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    focusField();
}

void QtWindow::keyPressEvent(QKeyEvent* e) {
    if (inputBlocked_) return;
    // A key the read-only field passed on has had its key-down scripts already.
    if (QApplication::focusWidget() == field_->widget()) {
        QWidget::keyPressEvent(e);
        return;
    }
    std::string k = GameKeyText(e->key(), e->text());
    if (k.empty() || !sink_ || !sink_->onKeyDown(k)) QWidget::keyPressEvent(e);
}

void QtWindow::moveEvent(QMoveEvent*) {
    if (sink_ && !movesQuiet_) sink_->onMoved();
}

void QtWindow::closeEvent(QCloseEvent* e) {
    if (onCloseAsked_) onCloseAsked_();
    if (sink_) sink_->onClose();
    e->accept();
}

bool QtWindow::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == field_->widget() && ev->type() == QEvent::KeyPress && sink_) {
        if (inputBlocked_) return true;
        auto* ke = static_cast<QKeyEvent*>(ev);
        std::string k = GameKeyText(ke->key(), ke->text());
        if (!k.empty() && sink_->onFieldKeyDown(k)) return true;
    }
    if (obj == field_->widget() && (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) &&
        inputBlocked_)
        return true;
    return QWidget::eventFilter(obj, ev);
}

}  // namespace kl
