#include "backends/qt/QtSocket.h"

#include <deque>
#include <utility>

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kl {

namespace {

constexpr qint64 kReadChunk = qint64(64) << 10;
// What Qt may hold unread for us while a script runs; beyond it Qt stops
// reading from the system until we read.
constexpr qint64 kReadBuffer = qint64(1) << 20;

// The one table from Qt's socket errors to the codes scripts see.
struct QtErrorCode {
    QAbstractSocket::SocketError qt;
    int code;
};
constexpr QtErrorCode kQtErrorCodes[] = {
    {QAbstractSocket::ConnectionRefusedError, SocketError::ConnectionLost},
    {QAbstractSocket::RemoteHostClosedError, SocketError::ConnectionLost},
    {QAbstractSocket::HostNotFoundError, SocketError::ResolveFailed},
    {QAbstractSocket::SocketAccessError, SocketError::CannotOpen},
    {QAbstractSocket::SocketResourceError, SocketError::OutOfMemory},
    {QAbstractSocket::SocketTimeoutError, SocketError::ConnectionLost},
    {QAbstractSocket::DatagramTooLargeError, SocketError::CannotOpen},
    {QAbstractSocket::NetworkError, SocketError::ConnectionLost},
    {QAbstractSocket::AddressInUseError, SocketError::AddressInUse},
    {QAbstractSocket::SocketAddressNotAvailableError, SocketError::CannotOpen},
    {QAbstractSocket::UnsupportedSocketOperationError, SocketError::WrongState},
    {QAbstractSocket::UnfinishedSocketOperationError, SocketError::WrongState},
    {QAbstractSocket::ProxyAuthenticationRequiredError, SocketError::ConnectionLost},
    {QAbstractSocket::SslHandshakeFailedError, SocketError::ConnectionLost},
    {QAbstractSocket::ProxyConnectionRefusedError, SocketError::ConnectionLost},
    {QAbstractSocket::ProxyConnectionClosedError, SocketError::ConnectionLost},
    {QAbstractSocket::ProxyConnectionTimeoutError, SocketError::ConnectionLost},
    {QAbstractSocket::ProxyNotFoundError, SocketError::ResolveFailed},
    {QAbstractSocket::ProxyProtocolError, SocketError::ConnectionLost},
    {QAbstractSocket::OperationError, SocketError::WrongState},
    {QAbstractSocket::SslInternalError, SocketError::ConnectionLost},
    {QAbstractSocket::SslInvalidUserDataError, SocketError::ConnectionLost},
    {QAbstractSocket::TemporaryError, SocketError::ConnectionLost},
    {QAbstractSocket::UnknownSocketError, SocketError::ConnectionLost},
};

class QtSocket : public Socket {
public:
    explicit QtSocket(const int& nested) : nested_(nested), ctx_(new QObject) {}
    ~QtSocket() override {
        *alive_ = false;
        releaseConnection();
        releaseServer();
        // Inside a delivery the Qt objects may still be on the call stack.
        if (delivering_) ctx_->deleteLater();  // what is pending on it is dropped by alive_
        else delete ctx_;
    }

    void setEvents(SocketEvents events) override { ev_ = std::move(events); }

    void connect(const std::string& address, int port) override {
        if (state_ != SocketState::Closed) return queue(Kind::Error, SocketError::WrongState);
        if (port < 1 || port > 65535) return queue(Kind::Error, SocketError::InvalidPort);
        port_ = port;
        adopt(new QTcpSocket(ctx_));
        state_ = SocketState::Connecting;
        QObject::connect(conn_, &QTcpSocket::connected, ctx_, [this, alive = alive_] {
            if (*alive) queue(Kind::Connected);
        });
        conn_->connectToHost(QString::fromStdString(address), quint16(port));
    }

    void listen(int port, bool everyInterface) override {
        if (state_ != SocketState::Closed) return queue(Kind::Error, SocketError::WrongState);
        if (port < 0 || port > 65535) return queue(Kind::Error, SocketError::InvalidPort);
        server_ = new QTcpServer(ctx_);
        server_->setMaxPendingConnections(1);
        if (!server_->listen(everyInterface ? QHostAddress::AnyIPv4 : QHostAddress::LocalHost, quint16(port))) {
            int code = QtSocketErrorCode(int(server_->serverError()));
            releaseServer();
            return queue(Kind::Error, code);
        }
        port_ = server_->serverPort();
        loopbackOnly_ = !everyInterface;
        state_ = SocketState::Listening;
        QObject::connect(server_, &QTcpServer::newConnection, ctx_, [this, alive = alive_] {
            if (!*alive || !server_) return;
            QTcpSocket* c = server_->nextPendingConnection();
            if (!c) return;
            // The peer becomes the socket's connection. Listening goes on
            // until it sends its first bytes: a peer that connects and says
            // nothing (a slow or hostile one) gives way to the next that
            // connects, which the game hears of as a connection again (what
            // was waiting to go to the silent one is dropped).
            c->setParent(ctx_);
            if (conn_) {
                releaseConnection();
                events_.clear();
            }
            adopt(c);
            queue(Kind::Connected);
        });
    }

    void send(std::string_view bytes) override {
        if (!conn_) return queue(Kind::Error, SocketError::WrongState);  // neither connected nor connecting
        if (size_t(conn_->bytesToWrite()) + bytes.size() > kMaxSocketPendingOutput)
            return queue(Kind::Error, SocketError::OutOfMemory);
        conn_->write(bytes.data(), qint64(bytes.size()));
    }

    void close() override {
        releaseConnection();
        releaseServer();
        events_.clear();
        state_ = SocketState::Closed;
    }

    SocketState state() const override { return state_; }
    int port() const override { return port_; }
    std::string localAddress() const override {
        if (conn_ && state_ == SocketState::Connected) return conn_->localAddress().toString().toStdString();
        if (state_ == SocketState::Listening && loopbackOnly_) return "127.0.0.1";  // the only address it answers on
        return QtMachineIPv4Address();
    }
    size_t pendingOutput() const override { return conn_ ? size_t(std::max<qint64>(conn_->bytesToWrite(), 0)) : 0; }

private:
    // The state changes when an event is delivered, not when Qt signals it,
    // as on the headless platform: until then the socket is as it was.
    // Lost is an error that ends the connection, Error one that does not.
    enum class Kind { Connected, Data, Error, Lost, PeerClosed };

    void releaseConnection() {
        if (!conn_) return;
        conn_->disconnect();  // no signal of it reaches us any more
        conn_->abort();
        conn_->deleteLater();
        conn_ = nullptr;
    }

    void releaseServer() {
        if (!server_) return;
        server_->disconnect();
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }

    void adopt(QTcpSocket* c) {
        conn_ = c;
        conn_->setReadBufferSize(kReadBuffer);
        QObject::connect(conn_, &QTcpSocket::readyRead, ctx_, [this, alive = alive_] {
            if (*alive) releaseServer();  // the peer spoke: the place is taken
            if (*alive && (events_.empty() || events_.back().first != Kind::Data)) queue(Kind::Data);
        });
        QObject::connect(conn_, &QTcpSocket::errorOccurred, ctx_,
                         [this, alive = alive_](QAbstractSocket::SocketError e) {
                             if (!*alive || !conn_) return;
                             // One report per connection; what is still buffered is read first.
                             conn_->disconnect(ctx_);
                             if (e == QAbstractSocket::RemoteHostClosedError) queue(Kind::PeerClosed);
                             else queue(Kind::Lost, QtSocketErrorCode(int(e)));
                         });
    }

    void queue(Kind k, int code = 0) {
        events_.emplace_back(k, code);
        schedule();
    }

    void schedule() {
        if (scheduled_) return;
        scheduled_ = true;
        // While a script runs (a yield or a wait), look again a little later.
        QTimer::singleShot(nested_ > 0 ? 5 : 0, ctx_, [this, alive = alive_] {
            if (!*alive) return;
            scheduled_ = false;
            deliver();
        });
    }

    // Callbacks are called through copies: they may destroy this socket.
    void deliver() {
        if (nested_ > 0) return schedule();
        std::shared_ptr<bool> alive = alive_;
        delivering_ = true;
        // Only what was queued before this turn: an event that a script run
        // for one of them queues (an error script sending on a closed
        // socket) waits for the next turn, after input, timers and closing.
        for (size_t turn = events_.size(); *alive && turn > 0 && !events_.empty(); --turn) {
            auto [kind, code] = events_.front();
            events_.pop_front();
            switch (kind) {
            case Kind::Connected:
                state_ = SocketState::Connected;
                if (auto f = ev_.connected) f();
                break;
            case Kind::Data:
                deliverData(alive);
                break;
            case Kind::Error:
                if (auto f = ev_.error) f(code);
                break;
            case Kind::Lost:
                if (!deliverData(alive)) return;  // what arrived before the end first
                releaseConnection();
                state_ = SocketState::Closed;
                if (auto f = ev_.error) f(code);
                break;
            case Kind::PeerClosed:
                if (!deliverData(alive)) return;
                releaseConnection();
                state_ = SocketState::Closed;
                if (auto f = ev_.peerClosed) f();
                break;
            }
        }
        if (*alive) delivering_ = false;
    }

    // Hands over what the connection holds; false when that destroyed us.
    bool deliverData(const std::shared_ptr<bool>& alive) {
        while (*alive && conn_ && conn_->bytesAvailable() > 0) {
            QByteArray bytes = conn_->read(kReadChunk);
            if (bytes.isEmpty()) break;
            if (auto f = ev_.dataArrived) f(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
        return *alive;
    }

    const int& nested_;
    QObject* ctx_;  // receives the signals of conn_ and server_, their parent
    QTcpSocket* conn_ = nullptr;
    QTcpServer* server_ = nullptr;
    SocketEvents ev_;
    SocketState state_ = SocketState::Closed;
    int port_ = 0;
    bool loopbackOnly_ = true;
    std::deque<std::pair<Kind, int>> events_;
    bool scheduled_ = false;
    bool delivering_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

int QtSocketErrorCode(int qtError) {
    for (const QtErrorCode& e : kQtErrorCodes)
        if (int(e.qt) == qtError) return e.code;
    return SocketError::ConnectionLost;
}

std::string QtMachineIPv4Address() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString().toStdString();
    return "127.0.0.1";
}

std::unique_ptr<Socket> MakeQtSocket(const int& nested) { return std::make_unique<QtSocket>(nested); }

}  // namespace kl
