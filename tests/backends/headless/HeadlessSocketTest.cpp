// Headless sockets over the loopback interface. Every wait is bounded by a
// short deadline, so a fault fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/EZprotocol.h"
#include "backends/headless/HeadlessPlatform.h"

using namespace kl;

namespace {

using Clock = std::chrono::steady_clock;

// Serves both platforms until done() or three seconds have passed.
bool PumpUntil(std::vector<HeadlessPlatform*> platforms, const std::function<bool()>& done) {
    // A steady clock is not moved by changes to the system time, so the wait keeps its length.
    auto deadline = Clock::now() + std::chrono::seconds(3);
    // done() is asked before the deadline is looked at, so a condition that already holds returns
    // true without a poll.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // Both ends of a connection live in this one thread. Polling them in turn for a short
        // while lets each answer the other.
        for (HeadlessPlatform* p : platforms) p->pollSockets(5);
    }
    return true;
}

// A socket and what it reported, in order.
struct Probe {
    std::unique_ptr<Socket> socket;
    std::vector<std::string> events;
    // Received data is joined here, since TCP may deliver one send in several pieces.
    std::string bytes;

    // The callbacks hold this, so a Probe has to stay where it was made while its socket lives.
    explicit Probe(HeadlessPlatform& p) : socket(p.createSocket()) {
        socket->setEvents({[this] { events.push_back("connected"); },
                           [this](std::string_view b) { bytes.append(b); },
                           [this](int code) { events.push_back("error " + std::to_string(code)); },
                           [this] { events.push_back("peer closed"); }});
    }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// A command socket with its events as text.
struct Player {
    std::unique_ptr<EZprotocol> ez;
    std::vector<std::string> seen;
    // A command is noted as "id=data" and a failure as "error" with its code, so one list shows
    // the order of both.
    Player(HeadlessPlatform& p, int n) : ez(std::make_unique<EZprotocol>(p.createSocket(), n)) {
        ez->setHandlers({[this] { seen.push_back("connected"); },
                         [this](const std::string& id, const std::string& data) { seen.push_back(id + "=" + data); },
                         [this](int code) { seen.push_back("error " + std::to_string(code)); }});
    }
};

// A port on which nobody listens.
int FreePort(HeadlessPlatform& p) {
    auto s = p.createSocket();
    // Port 0 lets the system choose a free port. The number is read while the socket still
    // listens, before the return destroys it.
    s->listen(0);
    return s->port();  // closed as s goes
}

}  // namespace

TEST(HeadlessSockets, TwoPlayersExchangeCommands) {
    HeadlessPlatform a, b;
    Player server(a, 1), client(b, 2);
    server.ez->Port = 0;
    server.ez->Listen();
    ASSERT_EQ(server.ez->state(), SocketState::Listening);
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, server.ez->LocalAddress().c_str(), &parsed), 1) << server.ez->LocalAddress();

    client.ez->Address = "127.0.0.1";
    // The server listened on port 0, so the number to connect to is known only after Listen.
    client.ez->Port = server.ez->LocalPort();
    client.ez->Connect();
    client.ez->sendCommand("HELLO", "from b");  // waits for the connection
    EXPECT_TRUE(client.seen.empty());  // nothing is reported inside a call
    // The command sent before the connection stood has to arrive after "connected", which makes
    // two events at the server and one at the client.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 2 && client.seen.size() == 1; }));
    EXPECT_EQ(server.seen, (std::vector<std::string>{"connected", "HELLO=from b"}));
    EXPECT_EQ(client.seen, (std::vector<std::string>{"connected"}));

    // A command of this length may arrive in many reads. The client still has to report it once,
    // whole, and between the two short ones.
    std::string big(200000, 'x');
    server.ez->sendCommand("MOVE", "12,34");
    server.ez->sendCommand("BIG", big);
    server.ez->sendCommand("", "");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return client.seen.size() == 4; }));
    EXPECT_EQ(client.seen[1], "MOVE=12,34");
    EXPECT_EQ(client.seen[2], "BIG=" + big);
    // An empty id with empty data is a command too, and is noted as a bare "=".
    EXPECT_EQ(client.seen[3], "=");

    client.ez->Close();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 3; }));
    EXPECT_EQ(server.seen.back(), "error 102");
    EXPECT_EQ(server.ez->state(), SocketState::Closed);
    EXPECT_EQ(client.seen.size(), 4u);  // closing reports nothing to the closer
}

TEST(HeadlessSockets, ReportsFailuresAsErrorEventsAtTheNextPoll) {
    HeadlessPlatform p;
    struct Case {
        const char* what;
        std::function<void(Socket&)> act;
        std::string expected;
    };
    // Nobody listens on this port any more, so connecting to it is refused.
    int freePort = FreePort(p);
    // Connecting needs a port from 1 to 65535, while listening also takes 0; a number outside
    // gives 107. A call that does not fit the socket's state gives 106. In the two cases that
    // listen first, the error comes from the second call.
    const std::vector<Case> cases{
        {"connection refused", [&](Socket& s) { s.connect("127.0.0.1", freePort); }, "error 102"},
        {"port 0 to connect", [](Socket& s) { s.connect("127.0.0.1", 0); }, "error 107"},
        {"port above 65535", [](Socket& s) { s.connect("127.0.0.1", 65536); }, "error 107"},
        {"negative port to listen", [](Socket& s) { s.listen(-1); }, "error 107"},
        {"sending while closed", [](Socket& s) { s.send("x"); }, "error 106"},
        {"listening twice", [](Socket& s) { s.listen(0); s.listen(0); }, "error 106"},
        {"connecting while listening", [](Socket& s) { s.listen(0); s.connect("127.0.0.1", 1); }, "error 106"},
    };
    for (const Case& c : cases) {
        // A new socket for each case, because some of the errors depend on the state left by
        // earlier calls.
        Probe probe(p);
        c.act(*probe.socket);
        // The call itself reports nothing; the error waits for a poll, so a caller is not called
        // back in the middle of its own call.
        EXPECT_TRUE(probe.events.empty()) << c.what;
        ASSERT_TRUE(PumpUntil({&p}, [&] { return !probe.events.empty(); })) << c.what;
        EXPECT_EQ(probe.events, (std::vector<std::string>{c.expected})) << c.what;
    }
}

TEST(HeadlessSockets, ATakenPortIsReportedAsInUse) {
    HeadlessPlatform p;
    Probe first(p), second(p);
    first.socket->listen(0);
    // first is still listening on this port, which is what makes the second listen fail.
    second.socket->listen(first.socket->port());
    ASSERT_TRUE(PumpUntil({&p}, [&] { return !second.events.empty(); }));
    EXPECT_EQ(second.events, (std::vector<std::string>{"error 105"}));
    EXPECT_EQ(second.socket->state(), SocketState::Closed);
}

TEST(HeadlessSockets, AListeningSocketTakesOnePeerAsItsConnection) {
    HeadlessPlatform p;
    Probe server(p), first(p), second(p);
    server.socket->listen(0);
    // Kept in a variable because the port is used again below, after the server has taken its peer
    // and after it has closed.
    int port = server.socket->port();
    first.socket->connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntil({&p}, [&] { return server.has("connected") && first.has("connected"); }));
    // The socket that listened becomes the connection itself; no second socket is made for the
    // peer.
    EXPECT_EQ(server.socket->state(), SocketState::Connected);
    // Listening stops once the first peer has spoken: a second one is refused.
    first.socket->send("hi");
    ASSERT_TRUE(PumpUntil({&p}, [&] { return server.bytes == "hi"; }));
    second.socket->connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntil({&p}, [&] { return !second.events.empty(); }));
    EXPECT_EQ(second.events, (std::vector<std::string>{"error 102"}));
    // The socket can listen again once its connection is closed.
    server.socket->close();
    // Listening on the same port has to work straight after the close, and the state changes
    // within the call, without a poll.
    server.socket->listen(port);
    EXPECT_EQ(server.socket->state(), SocketState::Listening);
    Probe third(p);
    third.socket->connect("localhost", port);
    ASSERT_TRUE(PumpUntil({&p}, [&] { return third.has("connected"); }));
}

TEST(HeadlessSockets, APeerThatStopsMidFrameOrSendsNothingDoesNotHang) {
    HeadlessPlatform a, b;
    Player server(a, 1);
    // A bare socket instead of a Player, so that the test can send bytes that are not a whole
    // frame.
    Probe peer(b);
    server.ez->Listen();
    peer.socket->connect("127.0.0.1", server.ez->LocalPort());
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 1 && peer.has("connected"); }));

    // Nothing arrives: a poll returns once its time is up, with nothing.
    EXPECT_EQ(a.pollSockets(20), 0);
    EXPECT_EQ(server.seen, (std::vector<std::string>{"connected"}));

    // Half a frame, then the peer goes.
    peer.socket->send(BuildFrame("MOVE", "12,34").substr(0, 10));
    // One poll without waiting gives the ten bytes a chance to leave before the socket is
    // destroyed.
    b.pollSockets(0);
    peer.socket.reset();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return server.seen.size() == 2; }));
    // The cut frame gives no command, just the error for the lost connection.
    EXPECT_EQ(server.seen, (std::vector<std::string>{"connected", "error 102"}));
    EXPECT_FALSE(a.socketsActive());
    EXPECT_EQ(a.pollSockets(1000), 0);  // with no active socket it returns at once
}

TEST(HeadlessSockets, AHostilePeerLosesItsConnection) {
    HeadlessPlatform a, b;
    Player server(a, 1);
    Probe peer(b);
    server.ez->Listen();
    peer.socket->connect("127.0.0.1", server.ez->LocalPort());
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 1 && peer.has("connected"); }));
    // Announces a data part of a gigabyte.
    peer.socket->send("\xFC" "001010" "1" "1000000000" "x");
    // One byte of the announced 1000000000 has been sent, so the server has to give up on the
    // announced length alone and not wait for the rest. The peer's two events are "connected" and
    // the end of its connection.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 2 && peer.events.size() == 2; }));
    EXPECT_EQ(server.seen, (std::vector<std::string>{"connected", "error 102"}));
    // The peer sees its connection end (closed, or reset when bytes were left unread).
    EXPECT_TRUE(peer.events[1] == "peer closed" || peer.events[1] == "error 102") << peer.events[1];
}

TEST(HeadlessSockets, AScriptMayDiscardTheSocketWhileItsFramesAreDelivered) {
    HeadlessPlatform a, b;
    Player server(a, 1), client(b, 2);
    server.ez->Listen();
    client.ez->Address = "127.0.0.1";
    client.ez->Port = server.ez->LocalPort();
    client.ez->Connect();
    // Both have to be connected before the handlers are replaced: the new set has an empty one for
    // connecting, so a later "connected" would not be noted.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 1 && client.seen.size() == 1; }));
    // The handler destroys the object that is calling it. The id is copied into seen first, so
    // nothing of the socket is used after the reset.
    server.ez->setHandlers({{}, [&](const std::string& id, const std::string&) {
                                server.seen.push_back(id);
                                server.ez.reset();  // KILLSOCKET
                            },
                            {}});
    client.ez->sendCommand("A", "");
    // B follows directly and may arrive together with A. It must not be delivered once A's handler
    // has discarded the socket.
    client.ez->sendCommand("B", "");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.seen.size() == 2; }));
    // With its one socket gone, the platform has nothing left to report.
    EXPECT_EQ(a.pollSockets(10), 0);
    EXPECT_EQ(server.seen, (std::vector<std::string>{"connected", "A"}));
    // The discarded socket's connection is closed.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return client.seen.size() == 2; }));
    EXPECT_EQ(client.seen.back(), "error 102");
}
