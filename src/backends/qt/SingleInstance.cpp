#include "backends/qt/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace kl {

QString SingleInstance::NameFor(const QString& key) {
    const QByteArray who = QByteArray::number(uint(::getuid())) + "\n" + qgetenv("DISPLAY") + "\n" +
                           qgetenv("WAYLAND_DISPLAY") + "\n" + key.toUtf8();
    return "kestrelite-" + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(20));
}

SingleInstance::SingleInstance(const QString& key) : name_(NameFor(key)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::alreadyPlaying(std::function<void()> onRaise) {
    {
        QLocalSocket other;
        other.connectToServer(name_);
        if (other.waitForConnected(500)) {
            other.write("raise\n");
            other.waitForBytesWritten(500);
            // Read until the first player says it has raised its window (or gives up).
            other.waitForReadyRead(1000);
            return true;
        }
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A name left by a player that ended without closing it.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            server_.reset();
            return false;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this, onRaise] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [s, onRaise] {
                if (!s->readAll().contains("raise")) return;
                onRaise();
                s->write("raised\n");
                s->flush();
            });
        }
    });
    return false;
}

}  // namespace kl
