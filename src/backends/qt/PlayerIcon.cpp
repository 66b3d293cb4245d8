#include "backends/qt/PlayerIcon.h"

#include <QGuiApplication>
#include <QIcon>

// The resource lives in a static library: it is registered by hand.
static void RegisterPlayerIcon() { Q_INIT_RESOURCE(PlayerIcon); }

namespace kl {

void UsePlayerIcon() {
    RegisterPlayerIcon();
    QGuiApplication::setWindowIcon(QIcon(":/kestrelite/kestrelite.svg"));
    QGuiApplication::setDesktopFileName("kestrelite");
}

}  // namespace kl
