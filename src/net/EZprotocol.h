// A socket that carries commands: each an identifier and a data part, framed
// on the wire (net/Frame.h). It turns what its platform socket reports into
// three events for the scripts: connected, a command received, an error with
// the code scripts see. Running the scripts is the owner's part, through the
// handlers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/Frame.h"
#include "platform/Socket.h"

namespace kl {

// The code a script sees for a socket's error: 104 shows as 102.
int ScriptSocketErrorCode(int code);

class EZprotocol {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(const std::string& id, const std::string& data)> commandReceived;
        std::function<void(int code)> error;  // already the code scripts see
    };

    EZprotocol(std::unique_ptr<Socket> socket, int idNum);
    ~EZprotocol();
    EZprotocol(const EZprotocol&) = delete;
    EZprotocol& operator=(const EZprotocol&) = delete;

    // A handler may destroy this object (a script discards or replaces the
    // socket); the rest of that arrival is then dropped.
    void setHandlers(Handlers h) { handlers_ = std::move(h); }

    // The socket's number, 1 to 10, reported to scripts as ID.
    int MyIDnum = 0;
    // What the script last asked to connect to or listen on.
    std::string Address;
    int Port = 0;

    void Connect() {
        listened_ = false;
        socket_->connect(Address, Port);
    }
    void Listen(bool everyInterface = false) {
        listened_ = true;
        socket_->listen(Port, everyInterface);
    }
    // The connection was a peer's, taken while listening (not made by Connect).
    bool Accepted() const { return listened_; }
    void Close() { socket_->close(); }
    // Closed as if the peer had gone: the game gets its socket error (102).
    void Gone() {
        socket_->close();
        Error(102);
    }
    std::string LocalAddress() const { return socket_->localAddress(); }
    // The port connected to or listened on (the one chosen when Port is 0).
    int LocalPort() const { return socket_->port(); }
    SocketState state() const { return socket_->state(); }
    // One frame, one write.
    void sendCommand(std::string_view id, std::string_view data) { socket_->send(BuildFrame(id, data)); }

    const FrameReceiver& receiver() const { return receiver_; }
    // What the socket holds: bytes to send and of the frame being received.
    size_t HeldBytes() const { return socket_->pendingOutput() + receiver_.heldBytes(); }

private:
    void DataAvailable(std::string_view bytes);
    void Connected();
    void Error(int code);

    std::unique_ptr<Socket> socket_;
    FrameReceiver receiver_;
    Handlers handlers_;
    bool listened_ = false;  // the last ask was to listen
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kl
