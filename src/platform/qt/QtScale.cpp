#include "platform/qt/QtScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>

namespace kl {

namespace {
bool gFactorChosen = false;  // by ApplyWindowScale, or by the user's QT_SCALE_FACTOR
}  // namespace

int AutoScale(int screenWidth, int screenHeight, int width, int height) {
    int f = std::min(screenWidth / 2 / std::max(width, 1), screenHeight / 2 / std::max(height, 1));
    return std::clamp(f, 1, 8);
}

int ApplyWindowScale(int factor) {
    if (QCoreApplication::instance() || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        gFactorChosen = true;
        return 1;
    }
    if (factor == 0) return 0;
    gFactorChosen = true;
    if (factor > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return factor;
}

int ApplyAutoScale() {
    if (gFactorChosen || !QGuiApplication::instance()) return 1;
    gFactorChosen = true;
    // The screen is known once the application is: the factor is changed in
    // place, as QT_SCALE_FACTOR would have set it, before any window exists.
    QScreen* s = QGuiApplication::primaryScreen();
    const int factor = s ? AutoScale(s->geometry().width(), s->geometry().height()) : 1;
    if (factor > 1) {
        QHighDpiScaling::setGlobalFactor(factor);
        // Programs the game starts see the factor as before.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    }
    return factor;
}

}  // namespace kl
