#include "net/EZprotocol.h"

namespace kl {

int ScriptSocketErrorCode(int code) { return code == 104 ? SocketError::ConnectionLost : code; }

EZprotocol::EZprotocol(std::unique_ptr<Socket> socket, int idNum) : MyIDnum(idNum), socket_(std::move(socket)) {
    SocketEvents ev;
    ev.connected = [this] { Connected(); };
    ev.dataArrived = [this](std::string_view bytes) { DataAvailable(bytes); };
    ev.error = [this](int code) { Error(code); };
    ev.peerClosed = [this] { Error(SocketError::ConnectionLost); };
    socket_->setEvents(std::move(ev));
}

EZprotocol::~EZprotocol() { *alive_ = false; }

void EZprotocol::Connected() {
    receiver_.reset();  // reception starts at a frame boundary
    // Called through copies: the handler may destroy this object.
    if (auto h = handlers_.connected) h();
}

void EZprotocol::Error(int code) {
    if (auto h = handlers_.error) h(ScriptSocketErrorCode(code));
}

void EZprotocol::DataAvailable(std::string_view bytes) {
    receiver_.feed(bytes);
    // Frames that came together are delivered in order; each one's scripts
    // finish before the next frame is taken.
    std::shared_ptr<bool> alive = alive_;
    while (*alive) {
        std::optional<FrameEvent> ev = receiver_.next();
        if (!ev) return;
        if (ev->isError) {
            // A peer that breaks the format loses its connection.
            socket_->close();
            Error(ev->error);
            return;
        }
        if (auto h = handlers_.commandReceived) h(ev->id, ev->data);
    }
}

}  // namespace kl
