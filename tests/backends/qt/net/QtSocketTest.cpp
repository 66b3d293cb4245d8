// The Qt socket against plain Qt peers on the loopback interface. Waits are
// bounded by a short deadline.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/EZprotocol.h"
#include "backends/qt/QtPlatform.h"
#include "support/QtPump.h"
#include "backends/qt/QtModules.h"

using namespace kl;

namespace {

using kl::test::PumpUntil;

// Runs EZprotocol on the platform's Qt socket against plain Qt peers and records its events, in
// order, as strings in the shared list that the tests compare. A test makes a player, calls it,
// then pumps the event loop until the list or the peer shows the result. The argument fields stand
// before the platform because members are initialised in declaration order. The handlers write
// into the fixture, so a player must not outlive it.
struct QtSockets : ::testing::Test {
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QtPlatform platform{argc, argv};
    std::vector<std::string> seen;

    std::unique_ptr<EZprotocol> MakePlayer(int n) {
        auto ez = std::make_unique<EZprotocol>(platform.createSocket(), n);
        // A command becomes id=data, so a frame with both parts empty is recorded as a lone "=".
        ez->setHandlers({[this] { seen.push_back("connected"); },
                         [this](const std::string& id, const std::string& data) { seen.push_back(id + "=" + data); },
                         [this](int code) { seen.push_back("error " + std::to_string(code)); }});
        return ez;
    }
};

}  // namespace

TEST_F(QtSockets, ConnectsToAPeerAndExchangesCommands) {
    QTcpServer peerServer;
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    auto player = MakePlayer(4);
    player->Address = "127.0.0.1";
    player->Port = peerServer.serverPort();
    player->Connect();
    // Sent before the event loop has had a turn to report the connection; the peer must still
    // receive this frame, whole and once.
    player->sendCommand("HELLO", "there");
    EXPECT_TRUE(seen.empty());  // nothing is reported inside a call
    ASSERT_TRUE(PumpUntil([&] { return peerServer.hasPendingConnections() && !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"connected"}));
    std::unique_ptr<QTcpSocket> peer(peerServer.nextPendingConnection());
    QByteArray got;
    std::string expected = BuildFrame("HELLO", "there");
    // TCP keeps no message boundaries, so the bytes are gathered over several turns until a
    // frame's length is there.
    ASSERT_TRUE(PumpUntil([&] {
        got += peer->readAll();
        return size_t(got.size()) >= expected.size();
    }));
    EXPECT_EQ(got.toStdString(), expected);

    // Two frames in one write, then the peer goes away.
    std::string two = BuildFrame("MOVE", "12,34") + BuildFrame("", "");
    peer->write(two.data(), qint64(two.size()));
    peer->flush();
    // Three entries are "connected" and the two commands. Waiting for them before the peer leaves
    // fixes the error as the fourth.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    peer->disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "MOVE=12,34", "=", "error 102"}));
    EXPECT_EQ(player->state(), SocketState::Closed);
}

TEST_F(QtSockets, ListensForOnePeerOnEveryInterface) {
    auto player = MakePlayer(1);
    player->Port = 0;
    player->Listen(true);  // as with --allow-network, or the player's consent
    ASSERT_EQ(player->state(), SocketState::Listening);
    EXPECT_EQ(player->LocalAddress(), NetModule()->machineIPv4Address());
    QHostAddress dotted;
    EXPECT_TRUE(dotted.setAddress(QString::fromStdString(player->LocalAddress())));
    EXPECT_EQ(dotted.protocol(), QAbstractSocket::IPv4Protocol);

    QTcpSocket silent, first, second;
    silent.connectToHost(QHostAddress::LocalHost, quint16(player->LocalPort()));
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"connected"}));
    // A peer that says nothing gives way to the next one...
    first.connectToHost(QHostAddress::LocalHost, quint16(player->LocalPort()));
    // Two things must both come true, in either order: the newcomer is reported and the silent
    // peer is dropped. The exact list below also shows that the dropped peer causes no error
    // event.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2 && silent.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "connected"}));
    const std::string hello = BuildFrame("HELLO", "");
    first.write(hello.data(), qint64(hello.size()));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.back(), "HELLO=");
    // ...and listening ends once the peer has spoken.
    second.connectToHost(QHostAddress::LocalHost, quint16(player->LocalPort()));
    // The refusal shows that the listening port itself is closed, not merely that a further peer
    // is ignored.
    ASSERT_TRUE(PumpUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(second.error(), QAbstractSocket::ConnectionRefusedError);

    // The reply has to reach the peer that spoke, which is the connection the player kept.
    player->sendCommand("HI", "");
    QByteArray got;
    std::string expected = BuildFrame("HI", "");
    ASSERT_TRUE(PumpUntil([&] {
        got += first.readAll();
        return size_t(got.size()) >= expected.size();
    }));
    EXPECT_EQ(got.toStdString(), expected);
}

TEST_F(QtSockets, ReportsFailuresAsErrorEvents) {
    int freePort;
    {
        // The server is bound only to learn a port number; leaving the block closes it, so a
        // connection there is refused.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        freePort = s.serverPort();
    }
    struct Case {
        const char* what;
        std::function<void(EZprotocol&)> act;
        std::string expected;
    };
    // The codes checked are 102 for a refused connection, 107 for a port that cannot be connected
    // to and 106 for a call that does not fit the socket's state. In the last case the first
    // Listen succeeds and reports nothing, so the single event comes from the second.
    const std::vector<Case> cases{
        {"connection refused", [&](EZprotocol& e) { e.Address = "127.0.0.1"; e.Port = freePort; e.Connect(); }, "error 102"},
        {"port 0 to connect", [](EZprotocol& e) { e.Address = "127.0.0.1"; e.Port = 0; e.Connect(); }, "error 107"},
        {"sending while closed", [](EZprotocol& e) { e.sendCommand("A", "B"); }, "error 106"},
        {"listening twice", [](EZprotocol& e) { e.Port = 0; e.Listen(); e.Listen(); }, "error 106"},
    };
    for (const Case& c : cases) {
        seen.clear();
        auto player = MakePlayer(2);
        c.act(*player);
        // Even a failure known at once is not reported inside the call; it arrives on a later turn
        // of the event loop.
        EXPECT_TRUE(seen.empty()) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); })) << c.what;
        EXPECT_EQ(seen, (std::vector<std::string>{c.expected})) << c.what;
    }
    // A port another program listens on.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    seen.clear();
    auto player = MakePlayer(3);
    // The other server still holds this port, so listening fails with 105 instead of 106.
    player->Port = taken.serverPort();
    player->Listen();
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"error 105"}));
}

TEST_F(QtSockets, EventsWaitWhileAScriptWaits) {
    auto player = MakePlayer(5);
    player->sendCommand("A", "B");  // an error event is due
    // Running the event loop is not enough to deliver the event here: it stays queued through the
    // wait and comes out in the pump that follows.
    platform.waitUntil(platform.ticks() + 6);  // a script's WAIT: the event loop runs
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"error 106"}));
}

TEST_F(QtSockets, AScriptMayDiscardTheSocketWhileItsFramesAreDelivered) {
    QTcpServer peerServer;
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    auto player = MakePlayer(6);
    player->setHandlers({[this] { seen.push_back("connected"); },
                         [&](const std::string& id, const std::string&) {
                             // The id is recorded before the reset, which destroys the player and
                             // with it this running handler; nothing may touch the player
                             // afterwards.
                             seen.push_back(id);
                             player.reset();  // KILLSOCKET
                         },
                         {}});
    player->Address = "127.0.0.1";
    player->Port = peerServer.serverPort();
    player->Connect();
    ASSERT_TRUE(PumpUntil([&] { return peerServer.hasPendingConnections() && !seen.empty(); }));
    std::unique_ptr<QTcpSocket> peer(peerServer.nextPendingConnection());
    std::string two = BuildFrame("A", "") + BuildFrame("B", "");
    peer->write(two.data(), qint64(two.size()));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
    // The discarded socket's connection is closed.
    ASSERT_TRUE(PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    // B came in the same write as A but is not delivered, since its player was gone by then.
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "A"}));
}

// An error handler that sends on the closed socket causes the next error
// from inside the last: each turn of the event loop delivers what was
// queued before it, so a timer (input, closing the window) runs between
// them, not after a thousand of them.
TEST_F(QtSockets, AnErrorThatCausesTheNextWaitsForTheNextTurn) {
    auto ez = std::make_unique<EZprotocol>(platform.createSocket(), 1);
    // -1 means the timer has not run yet.
    int errors = 0, errorsWhenTheTimerRan = -1;
    EZprotocol* p = ez.get();
    ez->setHandlers({[] {}, [](const std::string&, const std::string&) {},
                     [&](int) {
                         // The first error arms the timer, and errors 1 to 999 each cause another.
                         // Were the whole chain delivered in one turn, the timer would record
                         // 1000; the test allows at most 3.
                         if (++errors == 1) QTimer::singleShot(0, [&] { errorsWhenTheTimerRan = errors; });
                         if (errors < 1000) p->sendCommand("X", "y");
                     }});
    ez->sendCommand("X", "y");
    ASSERT_TRUE(PumpUntil([&] { return errorsWhenTheTimerRan >= 0; }));
    EXPECT_LE(errorsWhenTheTimerRan, 3);
}
