// Writes the core's own notices (script errors, card changes, what the
// game's sockets do) into a transcript, at the platform's time.
#pragma once

#include "presentation/Game.h"
#include "automation/Transcript.h"

namespace kl {

class Platform;

class TranscriptObserver : public GameObserver {
public:
    TranscriptObserver(Transcript& transcript, const Platform& clock) : transcript_(transcript), clock_(clock) {}
    // The "error" record; "script" and "line" say where the statement truly is.
    void scriptError(const std::string& location, const std::string& statement, const std::string& message,
                     const ErrorPlace& where) override;
    void cardChanged(int card) override;
    void printed(const std::string& text) override;
    // The "socket" records, one kind each.
    void socketCreated(int socket) override;
    void socketConnecting(int socket, const std::string& address, int port) override;
    void socketListening(int socket, int port, const std::string& address) override;
    void socketAccepted(int socket, int port) override;
    void socketSent(int socket, const std::string& id, const std::string& data) override;
    void socketReceived(int socket, const std::string& id, const std::string& data) override;
    void socketError(int socket, int code) override;
    void socketClosed(int socket) override;
    void socketKilled(int socket) override;
    void soundFileMissing(const std::string& sound, const std::string& file) override;

private:
    void socketRecord(const char* action, int socket, const Json& fields = Json::object());
    Transcript& transcript_;
    const Platform& clock_;
};

}  // namespace kl
