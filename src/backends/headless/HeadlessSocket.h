// Real TCP sockets for the headless player: POSIX sockets, non-blocking, on
// one thread, served by poll() when the platform is asked to
// (HeadlessPlatform::pollSockets). Nothing happens between polls, so socket
// events come in a well-defined place: between event lines and during waits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Socket.h"

namespace kl {

class HeadlessSocket;

// The sockets of one headless platform.
class HeadlessSocketHub {
public:
    HeadlessSocketHub() = default;
    ~HeadlessSocketHub();
    HeadlessSocketHub(const HeadlessSocketHub&) = delete;
    HeadlessSocketHub& operator=(const HeadlessSocketHub&) = delete;

    std::unique_ptr<Socket> create();
    // Waits up to maxMillis of real time for something to happen on any
    // socket (0: only looks), then delivers every event that is ready.
    // Returns at once when no socket is active. Returns the number of
    // events delivered. A call from inside a socket's callback does nothing.
    int poll(int maxMillis);
    // True while a socket is connecting, listening or connected, or has an
    // event waiting.
    bool active() const;

private:
    friend class HeadlessSocket;
    std::vector<HeadlessSocket*> sockets_;
    bool polling_ = false;
};

// The codes scripts see for the system's errors (HeadlessSocketErrors.cpp).
int SocketErrorFromErrno(int err);
int SocketErrorFromResolver(int gaiError, int err);
// The machine's first non-loopback IPv4 address, or 127.0.0.1.
std::string MachineIPv4Address();

}  // namespace kl
