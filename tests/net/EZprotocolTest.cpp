/*
 * Checks how EZprotocol turns commands into frames and incoming bytes back into commands, without
 * a network. EZprotocol hands its callbacks to a fake socket, which stores them in the harness;
 * tests call them as a real socket would. What goes out is read from a shared log, and what
 * reaches the handlers is collected as short strings in order of arrival.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/EZprotocol.h"

using namespace kl;

namespace {

// A socket the test drives by hand.
struct FakeSocket : Socket {
    // Kept outside the socket and shared, because EZprotocol owns the socket and may destroy it
    // while the test still needs the record.
    struct Log {
        std::vector<std::string> writes;
        int closes = 0;
    };
    explicit FakeSocket(std::shared_ptr<Log> log, SocketEvents* events) : log(log), events(events) {}
    void setEvents(SocketEvents e) override { *events = std::move(e); }
    void connect(const std::string&, int) override {}
    void listen(int, bool) override {}
    void send(std::string_view bytes) override { log->writes.emplace_back(bytes); }
    void close() override { ++log->closes; }
    SocketState state() const override { return SocketState::Connected; }
    int port() const override { return 0; }
    std::string localAddress() const override { return "127.0.0.1"; }
    size_t pendingOutput() const override { return 0; }
    std::shared_ptr<Log> log;
    SocketEvents* events;
};

struct Harness {
    // The log and the events are declared before the protocol object, so they are destroyed after
    // it; the fake socket points into the events.
    std::shared_ptr<FakeSocket::Log> log = std::make_shared<FakeSocket::Log>();
    SocketEvents socket;  // what the fake socket would call
    std::unique_ptr<EZprotocol> ez;
    std::vector<std::string> seen;

    Harness() {
        ez = std::make_unique<EZprotocol>(std::make_unique<FakeSocket>(log, &socket), 3);
        ez->setHandlers({[this] { seen.push_back("connected " + std::to_string(ez->MyIDnum)); },
                         [this](const std::string& id, const std::string& data) { seen.push_back(id + "=" + data); },
                         [this](int code) { seen.push_back("error " + std::to_string(code)); }});
    }
};

}  // namespace

TEST(EZprotocol, SendsEachCommandAsOneFrameInOneWrite) {
    Harness h;
    h.ez->sendCommand("MOVE", "12,34");
    // An empty name with empty data is still a command and must produce a frame of its own.
    h.ez->sendCommand("", "");
    EXPECT_EQ(h.log->writes, (std::vector<std::string>{BuildFrame("MOVE", "12,34"), BuildFrame("", "")}));
}

TEST(EZprotocol, DeliversCommandsAndStartsAtAFrameBoundaryOnConnect) {
    Harness h;
    h.socket.connected();
    std::string two = BuildFrame("A", "1") + BuildFrame("B", "2");
    h.socket.dataArrived(two.substr(0, 5));
    h.socket.dataArrived(two.substr(5));
    // Half a frame from an earlier connection is forgotten.
    h.socket.dataArrived(BuildFrame("stale", "x").substr(0, 9));
    // Connecting again has to drop the nine stale bytes, or the frame for C would be read as their
    // continuation.
    h.socket.connected();
    h.socket.dataArrived(BuildFrame("C", "3"));
    EXPECT_EQ(h.seen, (std::vector<std::string>{"connected 3", "A=1", "B=2", "connected 3", "C=3"}));
}

TEST(EZprotocol, ReportsErrorsWithTheCodesScriptsSee) {
    Harness h;
    // Code 104 reaches scripts as 102, the same code as a peer closing, while 103 passes through
    // unchanged.
    h.socket.error(104);
    h.socket.error(103);
    h.socket.peerClosed();
    EXPECT_EQ(h.seen, (std::vector<std::string>{"error 102", "error 103", "error 102"}));
    EXPECT_EQ(ScriptSocketErrorCode(104), 102);
    EXPECT_EQ(ScriptSocketErrorCode(107), 107);
}

TEST(EZprotocol, ClosesTheConnectionOfAPeerThatBreaksTheFormat) {
    Harness h;
    h.socket.connected();
    // A good frame and broken bytes arrive together: the good one is delivered before the close
    // and the error. The literal is split after \xFC because a hex escape would otherwise swallow
    // the digits that follow.
    h.socket.dataArrived(BuildFrame("ok", "") + "\xFC" "001001" "x");
    EXPECT_EQ(h.log->closes, 1);
    EXPECT_EQ(h.seen, (std::vector<std::string>{"connected 3", "ok=", "error 102"}));
}

TEST(EZprotocol, StopsDeliveringWhenAScriptDiscardsTheSocket) {
    Harness h;
    h.ez->setHandlers({{}, [&h](const std::string& id, const std::string&) {
                           h.seen.push_back(id);
                           // This destroys the protocol object from inside its own callback. The
                           // name is recorded first, since the reset can take this lambda with it,
                           // and B from the same bytes must not follow.
                           h.ez.reset();  // KILLSOCKET from the command's script
                       },
                       {}});
    h.socket.connected();
    SocketEvents events = h.socket;  // the platform socket's copy, as it would call it
    events.dataArrived(BuildFrame("A", "") + BuildFrame("B", ""));
    EXPECT_EQ(h.seen, (std::vector<std::string>{"A"}));
}
