#include "backends/qt/QtScaleControl.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "backends/qt/LibraryStore.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPlayerKeys.h"
#include "backends/qt/QtScale.h"
#include "backends/qt/QtWindow.h"
#include "base/Menus.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

namespace kl {

namespace {
QScreen* ScreenOf(QWidget& w) {
    QScreen* s = w.screen();
    return s ? s : QGuiApplication::primaryScreen();
}

// A screen's available area in device pixels.
QSize AvailablePixels(QScreen* s, bool wholeScreen) {
    if (!s) return {1024, 768};
    const QRect r = wholeScreen ? s->geometry() : s->availableGeometry();
    return (QSizeF(r.size()) * s->devicePixelRatio()).toSize();
}
}  // namespace

QtScaleControl::QtScaleControl(QtPlatform& platform, int asked, int started)
    : p_(platform), asked_(asked), userFactor_(started < 0) {
    if (started > 0) factor_ = started;
}

bool QtScaleControl::live() const { return !userFactor_ && LiveScaling(); }

void QtScaleControl::start() {
    if (!live()) return;
    QScreen* s = QGuiApplication::primaryScreen();
    const QSize avail = AvailablePixels(s, false);
    // An asked factor is capped once the game's window size is known.
    factor_ = asked_ > 0 ? asked_ : AutoScale(avail.width(), avail.height());
    SetScreensFactor(factor_);
}

void QtScaleControl::forGame(const QString& key, Game& game, bool remember) {
    key_ = remember ? key : QString();
    game_ = &game;
    if (!live()) return;
    if (asked_ == 0 && !key_.isEmpty()) {
        const int remembered = LibraryStore().gameValue(key_, "scale").toInt();
        if (remembered >= 1 && remembered <= 8) {
            asked_ = remembered;
            chosen_ = true;
        }
    }
    p_.qtWindow().setBeforeShow([this] { fitBeforeShow(); });
}

int QtScaleControl::fitting(bool wholeScreen) const {
    QtWindow& w = p_.qtWindow();
    const QSize avail = AvailablePixels(ScreenOf(w), wholeScreen);
    const QSize size = w.contentSize();  // unscaled: content area and menu bar
    if (wholeScreen) {
        // All of the screen, not a share of it.
        return std::clamp(std::min(avail.width() / std::max(size.width(), 1), avail.height() / std::max(size.height(), 1)), 1, 8);
    }
    return AutoScale(avail.width(), avail.height(), size.width(), size.height());
}

void QtScaleControl::fitBeforeShow() {
    QtWindow& w = p_.qtWindow();
    w.setBeforeShow(nullptr);
    const int fit = fitting();
    int f = asked_ > 0 ? asked_ : fit;
    if (f > fit) {
        const QSize avail = AvailablePixels(ScreenOf(w), false);
        if (!chosen_)
            std::fprintf(stderr, "kestrelite: --scale %d does not fit the screen (%dx%d available); using %d\n", f,
                         avail.width(), avail.height(), fit);
        f = fit;
    }
    if (f != factor_) SetScreensFactor(f);
    factor_ = f;
    p_.record("scale", {{"factor", factor_}});
    installShortcuts();
}

// Runs then once the window system has taken the window's last change (its
// resize arrives, or a tenth of a second passes without one).
void QtScaleControl::settle(QWidget& w, std::function<void()> then) {
    struct Waiter : QObject {
        std::function<void()> then;
        QTimer timeout;
        bool done = false;
        void finish() {
            if (done) return;
            done = true;
            // After the event that woke it has been handled.
            QTimer::singleShot(0, parent(), then);
            deleteLater();
        }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) finish();
            return false;
        }
    };
    auto* waiter = new Waiter;
    waiter->setParent(&w);
    waiter->then = std::move(then);
    w.installEventFilter(waiter);
    waiter->timeout.setSingleShot(true);
    QObject::connect(&waiter->timeout, &QTimer::timeout, waiter, [waiter] { waiter->finish(); });
    waiter->timeout.start(100);
}

bool QtScaleControl::change(int f, bool chosen, bool wholeScreen) {
    if (!live()) return false;
    QtWindow& w = p_.qtWindow();
    f = std::clamp(f, 1, fitting(wholeScreen));
    if (chosen) chosen_ = true;
    if (f == factor_) return false;
    if (!w.isVisible() || w.centredLayout()) {
        // Hidden, or full screen (the window keeps the screen's size and
        // is laid out anew by its resize).
        SetScreensFactor(f);
        factor_ = f;
        p_.record("scale", {{"factor", factor_}});
        return true;
    }
    // The window keeps its centre on the screen.
    const QPointF centre = QPointF(w.frameGeometry().center()) * factor_;
    const QSize size = w.size();
    w.setMovesQuiet(true);
    SetScreensFactor(f);
    factor_ = f;
    if (QWindow* h = w.windowHandle()) h->resize(size);
    // The window's backing store takes the new factor only with a change of
    // size once the window system has the new native size: a pixel more,
    // then the size again, each once the window system has answered.
    settle(w, [this, &w, size, centre, wholeScreen] {
        w.setFixedSize(size + QSize(1, 1));
        settle(w, [this, &w, size, centre, wholeScreen] {
            w.setFixedSize(size);
            settle(w, [this, &w, centre, wholeScreen] {
                if (!wholeScreen) {
                    const QRect frame = w.frameGeometry();
                    QPoint topLeft = (centre / factor_).toPoint() - QPoint(frame.width() / 2, frame.height() / 2);
                    const QRect avail = ScreenOf(w)->availableGeometry();
                    topLeft.setX(std::clamp(topLeft.x(), avail.left(), std::max(avail.left(), avail.right() - frame.width())));
                    topLeft.setY(std::clamp(topLeft.y(), avail.top(), std::max(avail.top(), avail.bottom() - frame.height())));
                    w.move(topLeft);
                }
                for (QWidget* c : w.findChildren<QWidget*>()) c->update();
                static_cast<QWidget&>(w).update();
                QTimer::singleShot(0, &w, [&w] { w.setMovesQuiet(false); });
                p_.record("scale", {{"factor", factor_}});
            });
        });
    });
    return true;
}

void QtScaleControl::installShortcuts() {
    // A game's own shortcut wins: a key one of its menu items takes is left to it.
    auto taken = [this](char key) { return MenuTakesKey(p_.menuBar(), key); };
    QtWindow& w = p_.qtWindow();
    auto add = [&](const QKeySequence& keys, auto fn) {
        auto* s = new QShortcut(keys, &w);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    if (!taken('+') && !taken('=')) {
        add(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { change(factor_ + 1); });
        add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { change(factor_ + 1); });
    }
    if (!taken('-')) add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { change(factor_ - 1); });
    if (!taken('0')) add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
            change(fitting());
            chosen_ = false;
            forgetChoice_ = true;
        });
}

void QtScaleControl::restorePlace() {
    if (key_.isEmpty() || !game_ || game_->settings.Centered) return;
    const QVariant x = LibraryStore().gameValue(key_, "x"), y = LibraryStore().gameValue(key_, "y");
    if (!x.isValid() || !y.isValid()) return;
    QtWindow& w = p_.qtWindow();
    // Remembered in device pixels, so that it holds at any factor; kept on a screen.
    QPoint place(int(x.toInt() / w.devicePixelRatioF()), int(y.toInt() / w.devicePixelRatioF()));
    QScreen* s = QGuiApplication::screenAt(place);
    if (!s) return;
    const QRect avail = s->availableGeometry();
    if (!avail.contains(place)) return;
    w.setMovesQuiet(true);
    // The client area's place, as saved: it does not hang on whether the
    // window manager has framed the window yet.
    static_cast<QWidget&>(w).setGeometry(QRect(place, w.size()));
    QTimer::singleShot(0, &w, [&w] { w.setMovesQuiet(false); });
}

void QtScaleControl::save() {
    if (key_.isEmpty() || !game_) return;
    LibraryStore store;
    if (chosen_) store.setGameValue(key_, "scale", factor_);
    else if (forgetChoice_) store.setGameValue(key_, "scale", QVariant());
    QtWindow& w = p_.qtWindow();
    // The place the window was last shown at (it may be closed by now).
    if (!game_->settings.Centered && game_->window && game_->window->card > 0 && !w.isFullScreen()) {
        const QPoint at = static_cast<QWidget&>(w).geometry().topLeft() * w.devicePixelRatioF();  // the client area, without the frame
        store.setGameValue(key_, "x", at.x());
        store.setGameValue(key_, "y", at.y());
    }
}

}  // namespace kl
