/*
 * Lets the players of one game find each other through a Unix socket. A starting player first
 * tries to connect and send "raise"; if nobody takes it, the player binds the same address and
 * listens there itself. From then on the event loop drives everything: accept() gives each
 * connection a Peer with its own notifier, read() gathers the request and answers it, and drop()
 * ends it. The sockets do not block, so the waits are the bounded ones in WaitFor.
 */
#include "backends/qt/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

namespace kl {

namespace {

// Starts of the game at the same moment are few: more are refused.
constexpr size_t kMaxPeers = 8;
// Serves both as the size of one read and as the most a peer may send without the request being
// recognised.
constexpr int kMaxRequest = 64;

// The path must leave room for the zero byte that memset put after it: on Linux sun_path has 108
// bytes, so 107 fit. A longer path is refused, not cut, since a cut one could name another socket.
bool AddressOf(const QString& path, sockaddr_un& a) {
    const QByteArray p = QFile::encodeName(path);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    return true;
}

// True once fd is ready for events, within ms.
bool WaitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int r;
    do r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    // An error or hang-up reported without the wanted event counts as not ready.
    return r > 0 && (p.revents & events);
}

int StreamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Asks the player serving the address to raise its window: true when one
// was there to ask.
bool AskToRaise(const sockaddr_un& addr) {
    const int fd = StreamSocket();
    if (fd < 0) return false;
    bool asked = false;
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (r != 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, 500)) {
        int err = 0;
        socklen_t len = sizeof err;
        r = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? 0 : -1;
    }
    // MSG_NOSIGNAL turns a connection closed by the other side into a failed send, where SIGPIPE
    // would end this process. Once all six bytes are sent the answer is true, even if no reply
    // follows.
    if (r == 0 && WaitFor(fd, POLLOUT, 500) && ::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6) {
        asked = true;
        // Until the first player says it has raised its window (or gives up).
        char reply[16];
        if (WaitFor(fd, POLLIN, 1000)) (void)!::recv(fd, reply, sizeof reply, 0);
    }
    ::close(fd);
    return asked;
}

}  // namespace

// Bytes are gathered here because a stream may deliver "raise" in pieces. The descriptor is the
// key in peers_, and closing it is left to drop() or the destructor.
struct SingleInstance::Peer {
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray request;
};

QString SingleInstance::NameFor(const QString& key) {
    // The line breaks keep the parts apart, so that different combinations do not run together
    // into one text. Twenty hex digits of the hash make every name 31 characters, however long the
    // game's path is, which helps it fit a socket address.
    const QByteArray who = QByteArray::number(uint(::getuid())) + "\n" + qgetenv("DISPLAY") + "\n" +
                           qgetenv("WAYLAND_DISPLAY") + "\n" + key.toUtf8();
    return "kestrelite-" + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(20));
}

SingleInstance::SingleInstance(const QString& key) : path_(QDir::tempPath() + "/" + NameFor(key)) {}

SingleInstance::~SingleInstance() {
    for (auto& [fd, peer] : peers_) ::close(fd);
    peers_.clear();
    notifier_.reset();
    // Only the player that listens removes the name. One that merely asked the first player to
    // raise its window must leave that player's socket in place.
    if (listening_ >= 0) {
        ::close(listening_);
        ::unlink(QFile::encodeName(path_).constData());
    }
}

// False means "go on and play", also when no socket could be set up; the game then runs without
// serving later starts. Asking comes before binding, because an address in use may belong to a
// live player or be a leftover, and only the attempt to connect tells them apart.
bool SingleInstance::alreadyPlaying(std::function<void()> onRaise) {
    sockaddr_un addr;
    if (!AddressOf(path_, addr)) return false;
    if (AskToRaise(addr)) return true;
    const int fd = StreamSocket();
    if (fd < 0) return false;
    const QByteArray file = QFile::encodeName(path_);
    bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (!bound && errno == EADDRINUSE) {
        // A name left by a player that ended without closing it: nobody answered.
        ::unlink(file.constData());
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    }
    // The mode is set before listen(), so nobody can connect while the file still has its default
    // permissions.
    if (!bound || ::chmod(file.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, int(kMaxPeers)) != 0) {
        if (bound) ::unlink(file.constData());
        ::close(fd);
        return false;
    }
    listening_ = fd;
    onRaise_ = std::move(onRaise);
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { accept(); });
    return false;
}

void SingleInstance::accept() {
    // One activation may stand for several waiting connections, so they are taken until accept4
    // fails, which it does at once when none is left.
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // Only this user's own players are listened to.
        ucred who{};
        socklen_t len = sizeof who;
        if (peers_.size() >= kMaxPeers || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &who, &len) != 0 ||
            who.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // The descriptor is captured, not the Peer, and read() looks it up again, so a peer
        // already dropped is simply not found.
        connect(peer->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        peers_[fd] = std::move(peer);
    }
}

void SingleInstance::read(int fd) {
    auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    Peer& peer = *it->second;
    char buf[kMaxRequest];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // Zero means the other side closed its end; a negative value here is a lasting error.
    if (n <= 0) {
        drop(fd);
        return;
    }
    peer.request.append(buf, qsizetype(n));
    // The whole request is searched, not just the new bytes: "rai" followed by "se" still matches.
    if (peer.request.contains("raise")) {
        // The window is raised before the reply goes out, because the asking player waits for that
        // reply.
        if (onRaise_) onRaise_();
        (void)!::send(fd, "raised\n", 7, MSG_NOSIGNAL);
        drop(fd);
    } else if (peer.request.size() > kMaxRequest) {
        drop(fd);
    }
}

void SingleInstance::drop(int fd) {
    auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    // The notifier must go before the descriptor is closed, or it would watch a number the system
    // may hand out again.
    it->second->notifier.reset();
    peers_.erase(it);
    ::close(fd);
}

}  // namespace kl
