#include "backends/qt/QtScale.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "backends/qt/QtStartupGuard.h"

namespace kl {

int AutoScale(int screenWidth, int screenHeight, int width, int height) {
    const int fw = int(std::floor(screenWidth * kScreenShare / std::max(width, 1)));
    const int fh = int(std::floor(screenHeight * kScreenShare / std::max(height, 1)));
    return std::clamp(std::min(fw, fh), 1, 8);
}

namespace {
// QHighDpiScaling::setScreenFactor(QScreen*, double): Qt's own way to change
// a screen's factor while windows are shown (its tests use it). It is not
// public, so it is looked up when the player runs rather than linked: a Qt
// without it leaves the player with a factor fixed at start.
using SetScreenFactorFn = void (*)(QScreen*, double);
SetScreenFactorFn ScreenFactorSetter() {
    static const SetScreenFactorFn fn =
        reinterpret_cast<SetScreenFactorFn>(::dlsym(RTLD_DEFAULT, "_ZN15QHighDpiScaling15setScreenFactorEP7QScreend"));
    return fn;
}
}  // namespace

bool LiveScaling() { return ScreenFactorSetter() != nullptr && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"); }

bool SetScreensFactor(double factor) {
    SetScreenFactorFn set = ScreenFactorSetter();
    if (!set || !QGuiApplication::instance()) return false;
    for (QScreen* s : QGuiApplication::screens()) set(s, factor);
    return true;
}

int ApplyWindowScale(int& argc, char** argv, int factor) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return -1;
    if (QCoreApplication::instance()) return 1;
    if (LiveScaling()) return factor;
    if (factor == 0) {
        // The screen is known only to an application: a short-lived one
        // measures it, unscaled, before the player's own is made.
        int n = argc;
        QtStartupGuard guard;
        auto probe = std::make_unique<QGuiApplication>(n, argv);
        QScreen* s = QGuiApplication::primaryScreen();
        factor = s ? AutoScale(s->availableGeometry().width(), s->availableGeometry().height()) : 1;
        probe.reset();
    }
    if (factor > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return factor;
}

}  // namespace kl
