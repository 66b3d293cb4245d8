// A game's scripts on the Qt player talking to a plain Qt peer over the
// loopback interface: connecting out, and listening for the peer. Waits are
// bounded by a short deadline.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

#include "net/EZprotocol.h"
#include "net/Frame.h"
#include "backends/qt/presentation/QtGame.h"
#include "script/VariableStores.h"
#include "support/QtPump.h"
#include "support/TestGame.h"

using namespace kl;
using namespace kl::test;

namespace {

using kl::test::PumpUntil;

// Plays a game's socket scripts against a bare QTcpSocket in the same process. Card 1's scripts
// greet on connection, answer each command and store what they receive in variables; the tests
// open sockets by script, then check both the frames the peer gets and the variables. Bytes and
// events move only while PumpUntil runs the event loop, so every expectation on the other side
// follows a wait.
struct ScriptedQtGame : QtGame {
    ScriptedQtGame() : QtGame(1) {
        // Connected: greet. A command: keep it and answer.
        w().Cards[1]->Scripts[kCardSocketConnected] = Script("SOCKETSENDCMD ID | \"HELLO\" | \"from \" + STR$(ID)");
        // Each command is appended to got$, so MOVE with data 12,34 leaves "MOVE=12,34;", and the
        // ACK carries the command's id back as its data.
        w().Cards[1]->Scripts[kCardSocketCmd] =
            Script("LETS got$ = got$ + CmdID$ + \"=\" + CmdDATA$ + \";\"\nSOCKETSENDCMD ID | \"ACK\" | CmdID$");
        w().Cards[1]->Scripts[kCardSocketError] = Script("LETN err = Error");
        w().ChangeCard(1);
    }
    void run(const std::string& readable) { w().ExecuteScript(Script(readable), "Test"); }
};

// Reads frames from a peer socket until `count` have arrived.
bool ReadFrames(QTcpSocket& peer, FrameReceiver& rx, std::vector<FrameEvent>& out, size_t count) {
    // The count is the total in out, not the number of new frames: after HELLO, a caller waits for
    // one more by passing 2. A frame may arrive in pieces, so the same receiver has to be passed
    // for the whole connection.
    return PumpUntil([&] {
        QByteArray b = peer.readAll();
        rx.feed(std::string_view(b.constData(), size_t(b.size())));
        while (auto ev = rx.next()) out.push_back(*ev);
        return out.size() >= count;
    });
}

}  // namespace

TEST(QtSocketScripts, AGameConnectsToAPeerAndAnswersItsCommands) {
    ScriptedQtGame g;  // the application first, then the peer's server
    QTcpServer server;
    // Port 0 lets the system pick a free port, which is then written into the script's text.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    g.run("CREATESOCKET 2\nCONNECTSOCKET 2 | \"127.0.0.1\" | " + std::to_string(server.serverPort()));
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    FrameReceiver rx;
    std::vector<FrameEvent> frames;
    ASSERT_TRUE(ReadFrames(*peer, rx, frames, 1));
    EXPECT_EQ(frames[0].id, "HELLO");
    EXPECT_EQ(frames[0].data, "from 2");

    std::string move = BuildFrame("MOVE", "12,34");
    peer->write(move.data(), qint64(move.size()));
    ASSERT_TRUE(ReadFrames(*peer, rx, frames, 2));
    EXPECT_EQ(frames[1].id, "ACK");
    EXPECT_EQ(frames[1].data, "MOVE");
    EXPECT_EQ(g.str("got$").value_or(""), "MOVE=12,34;");

    peer->disconnectFromHost();
    // The peer's leaving runs the card's error script, which copies code 102 into err; the game
    // itself goes on.
    ASSERT_TRUE(PumpUntil([&] { return g.num("err") == 102; }));
    EXPECT_TRUE(g.game.Running);
}

TEST(QtSocketScripts, AGameListensAndTakesThePeerAsItsConnection) {
    ScriptedQtGame g;
    g.w().GameSockets.allowNetwork = true;  // --allow-network: nothing is asked
    g.run("CREATESOCKET 1\nLETS here$ = SOCKETLISTEN$(1, 0)");
    ASSERT_TRUE(g.w().GameSockets[1]);
    ASSERT_EQ(g.w().GameSockets[1]->state(), SocketState::Listening);
    EXPECT_NE(g.str("here$").value_or(""), "");
    QTcpSocket peer;
    // The script listened on port 0, so the port really bound has to be asked of the socket.
    peer.connectToHost(QHostAddress::LocalHost, quint16(g.w().GameSockets[1]->LocalPort()));
    FrameReceiver rx;
    std::vector<FrameEvent> frames;
    ASSERT_TRUE(ReadFrames(peer, rx, frames, 1));
    EXPECT_EQ(frames[0].id, "HELLO");
    EXPECT_EQ(frames[0].data, "from 1");
    EXPECT_EQ(g.num("ID"), 1);
}
