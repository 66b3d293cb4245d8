#include "backends/qt/QtScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <memory>
#include <string>

#include "backends/qt/QtStartupGuard.h"

namespace kl {

int AutoScale(int screenWidth, int screenHeight, int width, int height) {
    int f = std::min(screenWidth / 2 / std::max(width, 1), screenHeight / 2 / std::max(height, 1));
    return std::clamp(f, 1, 8);
}

int ApplyWindowScale(int& argc, char** argv, int factor) {
    if (QCoreApplication::instance()) return 1;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return 1;
    if (factor == 0) {
        // The screen is known only to an application: a short-lived one
        // measures it, unscaled, before the player's own is made.
        int n = argc;
        QtStartupGuard guard;
        auto probe = std::make_unique<QGuiApplication>(n, argv);
        QScreen* s = QGuiApplication::primaryScreen();
        factor = s ? AutoScale(s->geometry().width(), s->geometry().height()) : 1;
        probe.reset();
    }
    if (factor > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return factor;
}

}  // namespace kl
