#include "backends/qt/QtStartupGuard.h"

#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

namespace kl {

namespace {
std::vector<QString>* gHeld = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray where = !display.isEmpty() ? " at DISPLAY=" + display
                                 : qEnvironmentVariableIsSet("DISPLAY") ? QByteArray(" (DISPLAY is empty)")
                                                                       : QByteArray(" (DISPLAY is not set)");
        std::fprintf(stderr,
                     "kestrelite: no display could be opened%s.\n"
                     "kestrelite: to play without a window: kestrelite --headless GAME --transcript -\n",
                     where.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (gHeld) gHeld->push_back(text);
}
}  // namespace

namespace {
// Qt's own notices (a missing sound server, an unset XDG_RUNTIME_DIR, what a
// platform plugin does not support) say nothing a player can act on: they
// are shown only with --verbose. Critical messages always are.
void QuietMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
}  // namespace

void QuietQtMessages(bool verbose) {
    if (verbose) return;
    // Qt's own categories (qt.multimedia.*, qt.qpa.*, qt.speech.* ...) are
    // not even formatted; what else comes is dropped by the handler.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.*.debug=false\nqt.*.info=false\nqt.*.warning=false"));
    qInstallMessageHandler(QuietMessage);
}

QtStartupGuard::QtStartupGuard() {
    gHeld = &held_;
    previous_ = qInstallMessageHandler(StartupMessage);
}

QtStartupGuard::~QtStartupGuard() {
    qInstallMessageHandler(previous_);
    gHeld = nullptr;
    // What was held back goes where Qt's messages go now (quiet, unless --verbose).
    for (const QString& m : held_) qWarning("%s", m.toLocal8Bit().constData());
}

}  // namespace kl
