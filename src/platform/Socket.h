// A TCP socket as the core uses it: it connects to a host, or listens on a
// port and takes one peer as its connection, sends bytes and reports what
// happens through callbacks. The framing of commands on top of the bytes is
// the core's (net/EZprotocol.h).
//
// Rules both implementations keep:
// - No callback runs inside a call to a method of the socket: connecting,
//   listening and failures are reported later, from the event loop (Qt) or
//   from HeadlessPlatform::pollSockets (headless), never while a script is
//   inside one of the platform's waits or yields.
// - A socket may be destroyed inside one of its own callbacks; nothing more
//   is delivered for it. Destroying a socket closes its connection and stops
//   its listening.
// - close() ends the connection or the listening at once and delivers
//   nothing more for it; the socket can then connect or listen again.
// - A listening socket takes the first peer that connects as its own
//   connection (connected() runs) and stops listening once that peer has
//   sent its first bytes; further peers are then refused until the script
//   listens again. Until then a newer peer takes the place of the silent
//   one (connected() runs again; what waited to go to the silent one is
//   dropped), so that a peer that never sends cannot hold it for ever.
// - Bytes handed to send() while the connection is being made go out once it
//   is made. Sending on a socket that is neither connected nor connecting
//   reports WrongState; more than kMaxSocketPendingOutput bytes waiting to go
//   out reports OutOfMemory and drops what was being sent.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kl {

// The error codes scripts see (the numeric variable Error of the socket
// error event). Each implementation maps its system's errors onto these in
// one table (QtSocket.cpp, HeadlessSocketErrors.cpp).
namespace SocketError {
inline constexpr int CannotOpen = 100;      // the socket cannot be made or opened
inline constexpr int ConnectionLost = 102;  // refused, lost, timed out, closed by the peer
inline constexpr int ResolveFailed = 103;   // the address cannot be resolved
inline constexpr int AddressInUse = 105;    // the port is already taken
inline constexpr int WrongState = 106;      // not possible in the socket's present state
inline constexpr int InvalidPort = 107;     // outside 1 to 65535 (0 to 65535 to listen)
inline constexpr int OutOfMemory = 108;     // the system's or our own buffers are exhausted
}  // namespace SocketError

// Bytes that may wait to go out on one socket.
inline constexpr size_t kMaxSocketPendingOutput = size_t(192) << 20;

enum class SocketState { Closed, Connecting, Listening, Connected };

struct SocketEvents {
    std::function<void()> connected;                      // connect() succeeded or a peer was accepted
    std::function<void(std::string_view bytes)> dataArrived;  // some bytes, at most 64 KiB at a time
    std::function<void(int code)> error;                  // a SocketError code; the socket is then Closed
    std::function<void()> peerClosed;                     // the peer ended the connection; now Closed
};

class Socket {
public:
    virtual ~Socket() = default;
    virtual void setEvents(SocketEvents events) = 0;
    // Connects to a host name or dotted address; the port must be 1 to 65535.
    virtual void connect(const std::string& address, int port) = 0;
    // Listens on this machine's loopback address (127.0.0.1) only, or on
    // every IPv4 interface when everyInterface is true; port 0 takes any free
    // port (see port()).
    virtual void listen(int port, bool everyInterface = false) = 0;
    virtual void send(std::string_view bytes) = 0;
    virtual void close() = 0;
    virtual SocketState state() const = 0;
    // The port connected to, or listened on (the one chosen for port 0).
    virtual int port() const = 0;
    // The connection's local address when connected; otherwise the machine's
    // first non-loopback IPv4 address, or 127.0.0.1 when it has none.
    virtual std::string localAddress() const = 0;
    // Bytes waiting to go out (part of the game's memory budget).
    virtual size_t pendingOutput() const = 0;
};

}  // namespace kl
