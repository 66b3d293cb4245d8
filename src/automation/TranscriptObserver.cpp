/*
 * Turns the notices of a running game into transcript records, each stamped with the clock's ticks
 * at the moment the notice arrives. The socket notices go through socketRecord, which gives them a
 * common head, while the others build their fields and call the transcript directly. The observer
 * holds only references, so the transcript and the platform must outlive it.
 */
#include "automation/TranscriptObserver.h"

#include "platform/Platform.h"

namespace kl {

void TranscriptObserver::scriptError(const std::string& location, const std::string& statement,
                                     const std::string& message, const ErrorPlace& where) {
    Json r = {{"location", location}, {"statement", statement}, {"message", message}};
    // An empty script name means the true place was not given; "script" and "line" are then both
    // left out, so a reader must not count on them.
    if (!where.script.empty()) {
        r["script"] = where.script;
        r["line"] = where.line;
    }
    transcript_.record(clock_.ticks(), "error", r);
}

void TranscriptObserver::cardChanged(int card) { transcript_.record(clock_.ticks(), "card", {{"card", card}}); }

void TranscriptObserver::printed(const std::string& text) {
    transcript_.record(clock_.ticks(), "print", {{"text", text}});
}

// Puts "action" and "socket" first and the notice's own fields after them in the order given, so a
// close has just those two and an accept adds "port". A field named like one of the two would
// replace its value.
void TranscriptObserver::socketRecord(const char* action, int socket, const Json& fields) {
    Json r = {{"action", action}, {"socket", socket}};
    for (const auto& [key, value] : fields.items()) r[key] = value;
    transcript_.record(clock_.ticks(), "socket", r);
}

void TranscriptObserver::socketCreated(int socket) { socketRecord("create", socket); }

void TranscriptObserver::socketConnecting(int socket, const std::string& address, int port) {
    socketRecord("connect", socket, {{"address", address}, {"port", port}});
}

void TranscriptObserver::socketListening(int socket, int port, const std::string& address) {
    socketRecord("listen", socket, {{"port", port}, {"address", address}});
}

void TranscriptObserver::socketAccepted(int socket, int port) { socketRecord("accept", socket, {{"port", port}}); }

void TranscriptObserver::socketSent(int socket, const std::string& id, const std::string& data) {
    socketRecord("send", socket, {{"id", id}, {"data", data}});
}

void TranscriptObserver::socketReceived(int socket, const std::string& id, const std::string& data) {
    socketRecord("receive", socket, {{"id", id}, {"data", data}});
}

void TranscriptObserver::socketError(int socket, int code) { socketRecord("error", socket, {{"code", code}}); }

void TranscriptObserver::socketClosed(int socket) { socketRecord("close", socket); }

void TranscriptObserver::socketKilled(int socket) { socketRecord("kill", socket); }

// A "sound" record whose action is "missing", with the file looked for.
void TranscriptObserver::soundFileMissing(const std::string& sound, const std::string& file) {
    transcript_.record(clock_.ticks(), "sound", {{"action", "missing"}, {"name", sound}, {"file", file}});
}

}  // namespace kl
