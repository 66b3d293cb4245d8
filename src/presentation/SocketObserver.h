// What a user would notice of the game's sockets: the socket table's
// changes, what goes out and comes in, and the errors scripts are told of.
// The headless player writes each of them as a transcript record.
#pragma once

#include <string>

namespace kl {

class SocketObserver {
public:
    virtual ~SocketObserver() = default;
    virtual void socketCreated(int socket) {}
    virtual void socketConnecting(int socket, const std::string& address, int port) {}
    virtual void socketListening(int socket, int port, const std::string& address) {}
    // A listening socket took a peer as its connection (on its port).
    virtual void socketAccepted(int socket, int port) {}
    virtual void socketSent(int socket, const std::string& id, const std::string& data) {}
    virtual void socketReceived(int socket, const std::string& id, const std::string& data) {}
    virtual void socketError(int socket, int code) {}
    virtual void socketClosed(int socket) {}
    virtual void socketKilled(int socket) {}
};

}  // namespace kl
