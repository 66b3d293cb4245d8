#include "backends/qt/QtStartupGuard.h"

#include <cstdio>
#include <cstdlib>

namespace kl {

namespace {
std::vector<QString>* gHeld = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "kestrelite: no display could be opened%s%s.\n"
                     "kestrelite: to play without a window: kestrelite --headless GAME --transcript -\n",
                     qEnvironmentVariableIsSet("DISPLAY") ? " at DISPLAY=" : "", qgetenv("DISPLAY").constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (gHeld) gHeld->push_back(text);
}
}  // namespace

QtStartupGuard::QtStartupGuard() {
    gHeld = &held_;
    previous_ = qInstallMessageHandler(StartupMessage);
}

QtStartupGuard::~QtStartupGuard() {
    qInstallMessageHandler(previous_);
    gHeld = nullptr;
    for (const QString& m : held_) std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
}

}  // namespace kl
