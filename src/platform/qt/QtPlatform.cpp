/*
 * Drives the game from Qt's event loop and one monotonic clock, started in the constructor, from
 * which ticks, microseconds and the yield interval are derived. While a script runs,
 * backgroundTask and waitUntil pump events from inside its calls, so timer actions and posted
 * functions can run nested within it. Both hold back user input, which stays queued for the
 * ordinary loop.
 */
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QMediaFormat>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtWindow.h"

namespace kl {

namespace {

// Mode 0 is stopped, 1 fires once and other values repeat. Setting the mode or the period goes
// through apply(), which restarts a running interval from its beginning.
class QtTimer : public Timer {
public:
    QtTimer() {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            // The mode is cleared before the action runs, so that the action can arm the timer
            // again with setMode(1).
            if (mode_ == 1) {
                mode_ = 0;
                t_.stop();
            }
            // An action may pump events and let this timer fire again; such a tick is dropped, not
            // queued.
            if (running_ || !action_) return;  // ticks never overlap
            running_ = true;
            // Calling a copy lets the action replace itself through setAction while it runs.
            auto a = action_;
            a();
            running_ = false;
        });
    }
    int mode() const override { return mode_; }
    void setMode(int m) override {
        mode_ = m;
        apply();
    }
    int period() const override { return period_; }
    void setPeriod(int ms) override {
        period_ = ms;
        apply();
    }
    void setAction(std::function<void()> a) override { action_ = std::move(a); }

private:
    void apply() {
        if (mode_ == 0) {
            t_.stop();
            return;
        }
        t_.setSingleShot(mode_ == 1);
        t_.start(std::max(period_, 1));
    }
    QTimer t_;
    int mode_ = 0, period_ = 0;
    bool running_ = false;
    std::function<void()> action_;
};

}  // namespace

struct QtPlatform::Impl {
    // Declared first and so destroyed last, since widgets must not outlive the application object.
    std::unique_ptr<QApplication> ownedApp;
    QElapsedTimer clock;
    std::unique_ptr<QtWindow> window;
    std::unique_ptr<QtDialogs> dialogs;
    int64_t lastYieldUs = 0;
    int exitStatus = 0;
};

QtPlatform::QtPlatform(int& argc, char** argv) : d(std::make_unique<Impl>()) {
    if (!QApplication::instance()) d->ownedApp = std::make_unique<QApplication>(argc, argv);
    d->clock.start();
    d->dialogs = std::make_unique<QtDialogs>();
}

QtPlatform::~QtPlatform() {
    d->window.reset();
    d->dialogs.reset();
}

int QtPlatform::run() {
    int rc = QApplication::exec();
    // A nonzero status given to quit() wins over the loop's own code.
    return d->exitStatus ? d->exitStatus : rc;
}

void QtPlatform::post(std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); }

void QtPlatform::quit(int status) {
    // Repeated calls keep the largest status: quit(2) followed by quit(0) still ends with 2.
    d->exitStatus = std::max(d->exitStatus, status);
    // Leave the loop once control is back in it.
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
}

void QtPlatform::backgroundTask() {
    // Keep the window painted and the menus answering during long scripts,
    // but do not spend the script's time in the event loop on every line.
    int64_t now = microseconds();
    if (now - d->lastYieldUs < 20000) return;
    // Stamped before events are processed, so a nested call made soon after from a handler returns
    // early.
    d->lastYieldUs = now;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::waitUntil(int64_t targetTicks) {
    while (ticks() < targetTicks) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        // The short sleep keeps the wait from spinning when no events arrive.
        QThread::msleep(1);
    }
}

// Sixty ticks a second, multiplying before dividing to keep the fraction: 500,000,000 ns gives 30
// ticks.
int64_t QtPlatform::ticks() const { return d->clock.nsecsElapsed() * 60 / 1000000000; }
int64_t QtPlatform::microseconds() const { return d->clock.nsecsElapsed() / 1000; }
std::unique_ptr<Timer> QtPlatform::createTimer() { return std::make_unique<QtTimer>(); }

Rect QtPlatform::mainScreen() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    QRect g = s->geometry();
    return {0, 0, g.width(), g.height()};
}

int QtPlatform::screenDepth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
}

QtWindow& QtPlatform::qtWindow() {
    // Made on first use, and therefore after the constructor has ensured that an application
    // exists.
    if (!d->window) d->window = std::make_unique<QtWindow>();
    return *d->window;
}
Window& QtPlatform::gameWindow() { return qtWindow(); }
Dialogs& QtPlatform::dialogs() { return *d->dialogs; }
void QtPlatform::beep() { QApplication::beep(); }

std::vector<std::string> QtPlatform::fontNames() const {
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
    return out;
}

bool QtPlatform::hasMovieSupport() const {
    // A multimedia backend that can decode QuickTime movies.
    QMediaFormat f;
    return !f.supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

}  // namespace kl
