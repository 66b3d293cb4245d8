#include "backends/headless/HeadlessSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kl {

namespace {

// EAGAIN and EWOULDBLOCK are one value on Linux, two elsewhere.
bool WouldBlock(int err) {
#if EAGAIN == EWOULDBLOCK
    return err == EAGAIN;
#else
    return err == EAGAIN || err == EWOULDBLOCK;
#endif
}


constexpr size_t kReadChunk = size_t(64) << 10;
constexpr int kReadsPerPoll = 16;  // at most 1 MiB from one socket per poll

struct Address {
    sockaddr_storage addr{};
    socklen_t len = 0;
};

std::string AddressText(const sockaddr* sa) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
    else if (sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
    return buf;
}

}  // namespace

std::string MachineIPv4Address() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "127.0.0.1";
    std::string found;
    for (ifaddrs* i = list; i && found.empty(); i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if ((i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        found = AddressText(i->ifa_addr);
    }
    freeifaddrs(list);
    return found.empty() ? "127.0.0.1" : found;
}

class HeadlessSocket : public Socket {
public:
    explicit HeadlessSocket(HeadlessSocketHub& hub) : hub_(&hub) { hub.sockets_.push_back(this); }
    ~HeadlessSocket() override {
        *alive_ = false;
        closeFd();
        closeListenFd();
        if (hub_) std::erase(hub_->sockets_, this);
    }

    void setEvents(SocketEvents events) override { ev_ = std::move(events); }

    void connect(const std::string& address, int port) override {
        if (state_ != SocketState::Closed) return queueError(SocketError::WrongState);
        if (port < 1 || port > 65535) return queueError(SocketError::InvalidPort);
        host_ = address;
        port_ = port;
        state_ = SocketState::Connecting;
        resolvePending_ = true;  // resolved at the next poll, so connect() never blocks
    }

    void listen(int port, bool everyInterface) override {
        if (state_ != SocketState::Closed) return queueError(SocketError::WrongState);
        if (port < 0 || port > 65535) return queueError(SocketError::InvalidPort);
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return queueError(SocketErrorFromErrno(errno));
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(everyInterface ? INADDR_ANY : INADDR_LOOPBACK);
        sa.sin_port = htons(uint16_t(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 1) != 0) {
            int err = errno;
            ::close(fd);
            return queueError(SocketErrorFromErrno(err));
        }
        socklen_t len = sizeof sa;
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
        fd_ = fd;
        port_ = ntohs(sa.sin_port);
        loopbackOnly_ = !everyInterface;
        state_ = SocketState::Listening;
    }

    void send(std::string_view bytes) override {
        if (state_ != SocketState::Connected && state_ != SocketState::Connecting)
            return queueError(SocketError::WrongState);
        if (out_.size() - outPos_ + bytes.size() > kMaxSocketPendingOutput)
            return queueError(SocketError::OutOfMemory);
        out_.append(bytes);
        if (state_ == SocketState::Connected) flush();
    }

    void close() override {
        closeFd();
        closeListenFd();
        state_ = SocketState::Closed;
        resolvePending_ = false;
        candidates_.clear();
        out_.clear();
        outPos_ = 0;
        queued_.clear();
    }

    SocketState state() const override { return state_; }
    int port() const override { return port_; }

    std::string localAddress() const override {
        if (state_ == SocketState::Connected && fd_ >= 0) {
            sockaddr_storage sa{};
            socklen_t len = sizeof sa;
            if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
                std::string text = AddressText(reinterpret_cast<sockaddr*>(&sa));
                if (!text.empty()) return text;
            }
        }
        if (state_ == SocketState::Listening && loopbackOnly_) return "127.0.0.1";  // the only address it answers on
        return MachineIPv4Address();
    }
    size_t pendingOutput() const override { return out_.size() - outPos_; }

    // --- served by the hub ---
    bool active() const { return state_ != SocketState::Closed || !queued_.empty(); }
    bool hasDeferredWork() const { return resolvePending_ || !queued_.empty() || listenFd_ >= 0; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    void detachHub() { hub_ = nullptr; }

    // What poll() should wait for, or 0.
    short pollEvents() const {
        if (fd_ < 0) return 0;
        switch (state_) {
        case SocketState::Listening: return POLLIN;
        case SocketState::Connecting: return POLLOUT;
        case SocketState::Connected: return short(POLLIN | (outPos_ < out_.size() ? POLLOUT : 0));
        case SocketState::Closed: return 0;
        }
        return 0;
    }
    int fd() const { return fd_; }

    // Resolves a pending address and delivers queued events. Returns the
    // number of events delivered.
    int runDeferred() {
        int delivered = 0;
        std::shared_ptr<bool> alive = alive_;
        if (resolvePending_) {
            resolvePending_ = false;
            delivered += resolveAndConnect();
            if (!*alive) return delivered;
        }
        if (listenFd_ >= 0) {
            delivered += acceptNewerPeer();
            if (!*alive) return delivered;
        }
        // Only the errors queued before this poll: one that a script run for
        // them queues (an error script sending on a closed socket) waits for
        // the next poll, after the events file's next line and a tick.
        for (size_t turn = queued_.size(); turn > 0 && !queued_.empty(); --turn) {
            int code = queued_.front();
            queued_.pop_front();
            deliverError(code);
            ++delivered;
            if (!*alive) break;
        }
        return delivered;
    }

    // Serves what poll() found on the socket's descriptor.
    int serve(short revents) {
        if (revents == 0 || fd_ < 0) return 0;
        switch (state_) {
        case SocketState::Connecting: return finishConnect();
        case SocketState::Listening: return acceptPeer();
        case SocketState::Connected: return serveConnection(revents);
        case SocketState::Closed: return 0;
        }
        return 0;
    }

private:
    void queueError(int code) { queued_.push_back(code); }

    void closeFd() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Callbacks are called through copies: they may destroy this socket.
    void deliverError(int code) {
        if (auto f = ev_.error) f(code);
    }
    void fail(int code) {
        close();
        deliverError(code);
    }
    void becomeConnected(int fd) {
        fd_ = fd;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        state_ = SocketState::Connected;
        candidates_.clear();
        flush();
        if (state_ != SocketState::Connected) return;  // the flush failed and queued an error
        if (auto f = ev_.connected) f();
    }

    int resolveAndConnect() {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        std::string service = std::to_string(port_);
        int rc = getaddrinfo(host_.c_str(), service.c_str(), &hints, &res);
        if (rc != 0) {
            fail(SocketErrorFromResolver(rc, errno));
            return 1;
        }
        candidates_.clear();
        for (addrinfo* a = res; a; a = a->ai_next) {
            if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
            Address c;
            std::memcpy(&c.addr, a->ai_addr, a->ai_addrlen);
            c.len = a->ai_addrlen;
            candidates_.push_back(c);
        }
        freeaddrinfo(res);
        next_ = 0;
        lastErr_ = ECONNREFUSED;
        return tryNextAddress();
    }

    // Starts a connection to the next resolved address; reports the last
    // failure when none is left.
    int tryNextAddress() {
        while (next_ < candidates_.size()) {
            const Address& a = candidates_[next_++];
            int fd = ::socket(a.addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                lastErr_ = errno;
                continue;
            }
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.len) == 0) {
                becomeConnected(fd);
                return 1;
            }
            if (errno == EINPROGRESS) {
                fd_ = fd;  // finished when poll() finds it writable
                return 0;
            }
            lastErr_ = errno;
            ::close(fd);
        }
        fail(SocketErrorFromErrno(lastErr_));
        return 1;
    }

    int finishConnect() {
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err == 0) {
            int fd = fd_;
            becomeConnected(fd);
            return 1;
        }
        lastErr_ = err;
        closeFd();
        return tryNextAddress();
    }

    int acceptPeer() {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            if (WouldBlock(err) || err == EINTR || err == ECONNABORTED) return 0;
            fail(SocketErrorFromErrno(err));
            return 1;
        }
        // The peer becomes the socket's connection. Listening goes on until
        // it sends its first bytes: a peer that connects and says nothing
        // (a slow or hostile one) gives way to the next that connects, so
        // that it cannot hold the game's one place for ever.
        listenFd_ = fd_;
        fd_ = -1;
        becomeConnected(fd);
        return 1;
    }

    // A newer peer, while the one connected has sent nothing: it takes the
    // connection in its place (what was waiting to go to the silent one is
    // dropped), and the game hears of a connection again.
    int acceptNewerPeer() {
        if (state_ != SocketState::Connected) return 0;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return 0;
        closeFd();
        out_.clear();
        outPos_ = 0;
        becomeConnected(fd);
        return 1;
    }

    void closeListenFd() {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
    }

    int serveConnection(short revents) {
        int delivered = 0;
        std::shared_ptr<bool> alive = alive_;
        if (revents & POLLOUT) {
            flush();
            if (state_ != SocketState::Connected) return delivered;
        }
        if (!(revents & (POLLIN | POLLHUP | POLLERR))) return delivered;
        char buf[kReadChunk];
        for (int i = 0; i < kReadsPerPoll && *alive && state_ == SocketState::Connected; ++i) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) {
                closeListenFd();  // the peer spoke: the place is taken
                ++delivered;
                if (auto f = ev_.dataArrived) f(std::string_view(buf, size_t(n)));
                continue;
            }
            if (n == 0) {
                close();
                ++delivered;
                if (auto f = ev_.peerClosed) f();
                break;
            }
            int err = errno;
            if (err == EINTR) continue;
            if (WouldBlock(err)) break;
            fail(SocketErrorFromErrno(err));
            ++delivered;
            break;
        }
        return delivered;
    }

    // Writes what it can without waiting; a failure ends the connection and
    // is reported at the next poll.
    void flush() {
        while (fd_ >= 0 && outPos_ < out_.size()) {
            ssize_t n = ::send(fd_, out_.data() + outPos_, out_.size() - outPos_, MSG_NOSIGNAL);
            if (n > 0) {
                outPos_ += size_t(n);
                continue;
            }
            int err = errno;
            if (n < 0 && err == EINTR) continue;
            if (n < 0 && (WouldBlock(err))) break;
            close();
            queueError(SocketErrorFromErrno(err));
            return;
        }
        if (outPos_ >= out_.size()) {
            out_.clear();
            outPos_ = 0;
        }
    }

    HeadlessSocketHub* hub_;
    SocketEvents ev_;
    SocketState state_ = SocketState::Closed;
    int fd_ = -1;
    int listenFd_ = -1;  // still listening while the accepted peer has sent nothing
    std::string host_;
    int port_ = 0;
    bool loopbackOnly_ = true;
    bool resolvePending_ = false;
    std::vector<Address> candidates_;
    size_t next_ = 0;
    int lastErr_ = 0;
    std::string out_;
    size_t outPos_ = 0;
    std::deque<int> queued_;  // error codes to report at the next poll
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

HeadlessSocketHub::~HeadlessSocketHub() {
    for (HeadlessSocket* s : sockets_) s->detachHub();
}

std::unique_ptr<Socket> HeadlessSocketHub::create() { return std::make_unique<HeadlessSocket>(*this); }

bool HeadlessSocketHub::active() const {
    return std::any_of(sockets_.begin(), sockets_.end(), [](const HeadlessSocket* s) { return s->active(); });
}

int HeadlessSocketHub::poll(int maxMillis) {
    if (polling_) return 0;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(polling_);
    struct Entry {
        HeadlessSocket* socket;
        std::shared_ptr<bool> alive;
    };
    auto snapshot = [this] {
        std::vector<Entry> v;
        for (HeadlessSocket* s : sockets_) v.push_back({s, s->aliveToken()});
        return v;
    };
    int delivered = 0;
    for (Entry& e : snapshot())
        if (*e.alive && e.socket->hasDeferredWork()) delivered += e.socket->runDeferred();

    std::vector<Entry> entries;
    std::vector<pollfd> fds;
    for (Entry& e : snapshot()) {
        if (!*e.alive) continue;
        short want = e.socket->pollEvents();
        if (!want) continue;
        fds.push_back({e.socket->fd(), want, 0});
        entries.push_back(std::move(e));
    }
    if (!fds.empty()) {
        int timeout = delivered > 0 ? 0 : std::max(maxMillis, 0);
        int n = ::poll(fds.data(), nfds_t(fds.size()), timeout);
        for (size_t i = 0; n > 0 && i < fds.size(); ++i) {
            if (!fds[i].revents || !*entries[i].alive) continue;
            // A descriptor closed and reused by a callback in this pass is
            // served at the next poll.
            if (entries[i].socket->fd() != fds[i].fd) continue;
            delivered += entries[i].socket->serve(fds[i].revents);
        }
    }
    return delivered;
}

}  // namespace kl
