// The socket commands and SOCKETLISTEN$ as scripts use them: the number
// checks and their messages, the socket table, and games talking to each
// other on the loopback interface. Every wait is bounded by a deadline.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/EZprotocol.h"
#include "net/Frame.h"
#include "backends/headless/HeadlessInput.h"
#include "script/VariableStores.h"
#include "support/TestGame.h"

using namespace kl;
using namespace kl::test;

namespace {

using Clock = std::chrono::steady_clock;

// A game showing its first card, whose socket scripts run on events.
struct Player : TestGame {
    Player() { w().ChangeCard(1); }
};

std::optional<double> Num(TestGame& g, const std::string& name) { return g.num(name); }
std::optional<std::string> Text(TestGame& g, const std::string& name) { return g.str(name); }

// Serves the games' sockets until done() or three seconds have passed.
bool PumpUntil(std::vector<Player*> games, const std::function<bool()>& done) {
    auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // The games share this thread, so each one's sockets are served in turn for up to 5 ms.
        for (TestGame* g : games) g->platform.pollSockets(5);
    }
    return true;
}

// A port on which nobody listens now.
int FreePort(Player& g) {
    auto s = g.platform.createSocket();
    s->listen(0);
    return s->port();
}

std::vector<Json> SocketRecords(TestGame& g) {
    std::vector<Json> out = g.platform.transcript().ofType("socket");
    // Dropped so that a record can be compared whole with one written out in the test.
    for (Json& r : out) r.erase("t");
    return out;
}

}  // namespace

TEST(SocketCommands, NumbersOutsideOneToTenAndEmptyPositionsAreScriptErrors) {
    struct Case {
        std::string script, message;
    };
    // The commands check the number as given and name it so: 10.5 is above 10 and 3.5 is missing
    // as "3.5". SOCKETLISTEN$ cuts the fraction first: 0.5 is refused as 0 and 3.9 is missing as
    // "3".
    const Case cases[] = {
        {"CREATESOCKET 0", "Invalid socket number: 0"},
        {"CREATESOCKET 11", "Invalid socket number: 11"},
        {"CREATESOCKET 10\nCLOSESOCKET 10.5", "Invalid socket number: 10.5"},
        {"CONNECTSOCKET 0.5 | \"127.0.0.1\" | 80", "Invalid socket number: 0.5"},
        {"SOCKETSENDCMD 3.5 | \"MOVE\" | \"1,2\"", "Tried to access uninitialized socket ID \"3.5\"."},
        {"CREATESOCKET 4\nKILLSOCKET 4\nSOCKETSENDCMD 4 | \"MOVE\" | \"1,2\"",
         "Tried to access uninitialized socket ID \"4\"."},
        {"KILLSOCKET 2", "Tried to access uninitialized socket ID \"2\"."},
        {"CLOSESOCKET 7", "Tried to access uninitialized socket ID \"7\"."},
        {"LETS a$ = SOCKETLISTEN$(11, 0)", "Invalid socket number: 11"},
        {"LETS a$ = SOCKETLISTEN$(0.5, 0)", "Invalid socket number: 0"},
        {"LETS a$ = SOCKETLISTEN$(3.9, 0)", "Tried to access uninitialized socket ID \"3\"."},
    };
    for (const Case& c : cases) {
        TestGame g;
        // The added line would set a variable if the script went on after the error; that it has
        // no value shows that the run ended.
        g.run(c.script + "\nLETN after = 1", "Card 1, Button 1");
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.script;
        EXPECT_EQ(g.lastError(), c.message) << c.script;
        EXPECT_EQ(g.observer.errors.back().location, "Card 1, Button 1");
        EXPECT_EQ(Num(g, "after"), std::nullopt) << c.script;  // the run ended
    }
}

TEST(SocketCommands, ACommandReportsItsLineAndTheFunctionItsOwnText) {
    TestGame g;
    g.run("CLOSESOCKET 12");
    EXPECT_EQ(g.observer.errors.back().statement, "CLOSESOCKET 12");
    TestGame f;
    f.run("LETS a$ = \"at \" + SOCKETLISTEN$(12, 4000)");
    // An error in a function names the function's own text, not the LETS line around it.
    EXPECT_EQ(f.observer.errors.back().statement, "SOCKETLISTEN$(12, 4000)");
}

TEST(SocketCommands, AnArgumentThatStopsTheGameIsReportedBeforeTheNumber) {
    TestGame g;
    // Both the division and the number 0 are faults. One error is reported and it is not the
    // number's, so the arguments are worked out before the number is checked.
    g.run("SOCKETSENDCMD 0 | \"a\" | \"b\" + STR$(1/0)");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_NE(g.lastError(), "Invalid socket number: 0");
}

TEST(SocketCommands, NumbersInsideTheRangeAreTruncated) {
    TestGame g;
    // Socket 2.7 becomes 2 for both commands, and the empty third place below rules out rounding.
    // The 10.5 that CLOSESOCKET refuses is accepted by SOCKETLISTEN$, which cuts it to 10 before
    // the check.
    g.run("CREATESOCKET 2.7\nSOCKETSENDCMD 2.7 | \"MOVE\" | \"1,2\"\nCREATESOCKET 10\n"
          "LETS a$ = SOCKETLISTEN$(10.5, 0)");
    EXPECT_TRUE(g.observer.errors.empty()) << g.lastError();
    ASSERT_TRUE(g.w().GameSockets[2]);
    EXPECT_EQ(g.w().GameSockets[2]->MyIDnum, 2);
    EXPECT_FALSE(g.w().GameSockets[3]);
    ASSERT_TRUE(g.w().GameSockets[10]);
    EXPECT_EQ(g.w().GameSockets[10]->state(), SocketState::Listening);
    EXPECT_NE(Text(g, "a$"), "");
    std::vector<Json> r = SocketRecords(g);
    // The four are create 2, send 2, create 10 and listen 10. The send is recorded although socket
    // 2 was never connected.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], Json({{"type", "socket"}, {"action", "create"}, {"socket", 2}}));
    EXPECT_EQ(r[1], Json({{"type", "socket"}, {"action", "send"}, {"socket", 2}, {"id", "MOVE"}, {"data", "1,2"}}));
    EXPECT_EQ(r[3]["action"], "listen");
    EXPECT_EQ(r[3]["socket"], 10);
    // The script asked for port 0; the record has the port that the system chose.
    EXPECT_EQ(r[3]["port"], g.w().GameSockets[10]->LocalPort());
    EXPECT_EQ(r[3]["address"], Text(g, "a$"));
}

TEST(SocketCommands, CreatingAgainReplacesTheSocket) {
    TestGame g;
    g.run("CREATESOCKET 1\nLETS a$ = SOCKETLISTEN$(1, 0)");
    // Kept for its address alone: the object is gone after the second CREATESOCKET, so this
    // pointer must not be followed.
    const EZprotocol* first = g.w().GameSockets[1].get();
    g.run("CREATESOCKET 1");
    ASSERT_TRUE(g.w().GameSockets[1]);
    EXPECT_NE(g.w().GameSockets[1].get(), first);
    // The first socket was listening, so a closed one here is a new socket and not the old one
    // kept.
    EXPECT_EQ(g.w().GameSockets[1]->state(), SocketState::Closed);
}

// Two games on the loopback interface: the first listens and answers every
// command, the second connects and speaks first. Then the second closes,
// the first hears of it and listens again, and the second connects again
// with the same socket.
TEST(SocketCommands, TwoGamesExchangeCommandsAndReconnect) {
    Player a, b;
    int port = FreePort(a);
    std::string p = std::to_string(port);
    a.card(1).Scripts[kCardSocketCmd] = Script("LETN fromid = ID\nSOCKETSENDCMD ID | \"ECHO\" | CmdDATA$ + \"!\"");
    a.card(1).Scripts[kCardSocketError] = Script("LETN err = Error\nLETN errid = ID\nLETS again$ = SOCKETLISTEN$(ID, " + p + ")");
    a.game.GlobalScripts[kGlobalSocketCmd] = Script("LETN globalcmds = globalcmds + 1");
    b.card(1).Scripts[kCardSocketConnected] = Script("LETN connects = connects + 1\nSOCKETSENDCMD ID | \"HELLO\" | \"there\"");
    b.card(1).Scripts[kCardSocketCmd] = Script("LETS got$ = got$ + CmdID$ + \":\" + CmdDATA$ + \";\"\nLETN gotid = ID");
    b.game.GlobalScripts[kGlobalSocketConnected] = Script("LETN globalconnects = globalconnects + 1");

    a.run("CREATESOCKET 1\nLETS addr$ = SOCKETLISTEN$(1, " + p + ")");
    b.run("CREATESOCKET 5\nCONNECTSOCKET 5 | \"127.0.0.1\" | " + p + ".9");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Text(b, "got$") != std::nullopt; }));
    EXPECT_EQ(Text(b, "got$"), "ECHO:there!;");
    EXPECT_EQ(Num(b, "gotid"), 5);
    EXPECT_EQ(Num(b, "globalconnects"), 1);
    EXPECT_EQ(Text(a, "CmdID$"), "HELLO");
    EXPECT_EQ(Text(a, "CmdDATA$"), "there");
    EXPECT_EQ(Num(a, "fromid"), 1);
    EXPECT_EQ(Num(a, "globalcmds"), 1);

    b.run("CLOSESOCKET 5");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Num(a, "err") == 102; }));
    EXPECT_EQ(Num(a, "errid"), 1);
    b.run("CONNECTSOCKET 5 | \"127.0.0.1\" | " + p);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Text(b, "got$") == "ECHO:there!;ECHO:there!;"; }));
    EXPECT_EQ(Num(b, "connects"), 2);
    EXPECT_TRUE(a.observer.errors.empty()) << a.lastError();
    EXPECT_TRUE(b.observer.errors.empty()) << b.lastError();

    std::vector<Json> rb = SocketRecords(b);
    ASSERT_GE(rb.size(), 4u);
    EXPECT_EQ(rb[0], Json({{"type", "socket"}, {"action", "create"}, {"socket", 5}}));
    EXPECT_EQ(rb[1], Json({{"type", "socket"}, {"action", "connect"}, {"socket", 5}, {"address", "127.0.0.1"}, {"port", port}}));
    EXPECT_EQ(rb[2], Json({{"type", "socket"}, {"action", "send"}, {"socket", 5}, {"id", "HELLO"}, {"data", "there"}}));
    EXPECT_EQ(rb[3], Json({{"type", "socket"}, {"action", "receive"}, {"socket", 5}, {"id", "ECHO"}, {"data", "there!"}}));
    EXPECT_EQ(rb[4], Json({{"type", "socket"}, {"action", "close"}, {"socket", 5}}));
    std::vector<Json> ra = SocketRecords(a);
    auto has = [&](const Json& want) { return std::find(ra.begin(), ra.end(), want) != ra.end(); };
    EXPECT_TRUE(has(Json({{"type", "socket"}, {"action", "receive"}, {"socket", 1}, {"id", "HELLO"}, {"data", "there"}})));
    EXPECT_TRUE(has(Json({{"type", "socket"}, {"action", "error"}, {"socket", 1}, {"code", 102}})));
    // The listener notes each connection that arrives, before the commands
    // that come on it; the socket that connected notes none.
    const Json accept = {{"type", "socket"}, {"action", "accept"}, {"socket", 1}, {"port", port}};
    EXPECT_EQ(std::count(ra.begin(), ra.end(), accept), 2);
    EXPECT_LT(std::find(ra.begin(), ra.end(), accept) - ra.begin(),
              std::find(ra.begin(), ra.end(), Json({{"type", "socket"}, {"action", "receive"}, {"socket", 1}, {"id", "HELLO"}, {"data", "there"}})) - ra.begin());
    EXPECT_EQ(std::count_if(rb.begin(), rb.end(), [](const Json& r) { return r["action"] == "accept"; }), 0);
}

TEST(SocketCommands, SocketEventsRunWithTheirLocations) {
    Player g;
    // An unknown command fails on purpose, since a script error is what carries the location of
    // the event it ran in.
    g.card(1).Scripts[kCardSocketError] = Script("NOSUCHCOMMAND");
    g.run("CREATESOCKET 3\nCONNECTSOCKET 3 | \"127.0.0.1\" | " + std::to_string(FreePort(g)));
    ASSERT_TRUE(PumpUntil({&g}, [&] { return !g.observer.errors.empty(); }));
    EXPECT_EQ(g.observer.errors.back().location, "Card 1, Socket Error Event");
    EXPECT_EQ(Num(g, "Error"), 102);  // refused
    EXPECT_EQ(Num(g, "ID"), 3);
}

TEST(SocketCommands, KillingASocketInsideItsOwnEventIsSafe) {
    Player a, b;
    std::string p = std::to_string(FreePort(a));
    a.card(1).Scripts[kCardSocketCmd] = Script("LETN cmds = cmds + 1\nKILLSOCKET ID");
    a.run("CREATESOCKET 1\nLETS x$ = SOCKETLISTEN$(1, " + p + ")");
    // Both commands are sent in one event, so B may already have been received when A's script
    // kills the socket.
    b.card(1).Scripts[kCardSocketConnected] =
        Script("SOCKETSENDCMD ID | \"A\" | \"1\"\nSOCKETSENDCMD ID | \"B\" | \"2\"");
    b.run("CREATESOCKET 1\nCONNECTSOCKET 1 | \"127.0.0.1\" | " + p);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Num(a, "cmds") >= 1; }));
    // Twenty more rounds give B time to arrive; the count must still be 1 after them.
    for (int i = 0; i < 20; ++i) { a.platform.pollSockets(5); b.platform.pollSockets(5); }
    EXPECT_EQ(Num(a, "cmds"), 1);
    EXPECT_FALSE(a.w().GameSockets[1]);
}

// A wait in the events file serves an open socket in real time, so a peer
// process is heard while the game waits.
TEST(SocketCommands, AWaitDeliversSocketEventsAsTheyCome) {
    Player g;
    int port = FreePort(g);
    g.card(1).Scripts[kCardSocketCmd] = Script("LETS got$ = CmdID$ + \"=\" + CmdDATA$");
    g.run("CREATESOCKET 1\nLETS x$ = SOCKETLISTEN$(1, " + std::to_string(port) + ")");

    // A plain system socket, so no game has to be polled for the peer. The system completes the
    // connection and takes the bytes while the game has not yet looked at its socket, and the wait
    // below is what finds them.
    int peer = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(peer, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    std::string frame = BuildFrame("MOVE", "12,34");
    ASSERT_EQ(::write(peer, frame.data(), frame.size()), ssize_t(frame.size()));

    HeadlessInput input(g.platform);
    int64_t before = g.platform.ticks();
    input.waitTicks(30);
    ::close(peer);
    // The socket is served within the wait, which still moves the game's clock by exactly the 30
    // ticks asked for.
    EXPECT_EQ(g.platform.ticks() - before, 30);
    EXPECT_EQ(Text(g, "got$"), "MOVE=12,34");
}

TEST(SocketCommands, AGameListensForThisComputerOnlyUnlessThePlayerAgrees) {
    struct Case {
        const char* what;
        std::optional<std::string> answer;  // to the question, when one is asked
        bool allowNetwork;
        bool asked, everyInterface;
    } cases[] = {
        {"unanswered", std::nullopt, false, true, false},
        {"declined", "Don't Allow", false, true, false},
        {"agreed", "Allow", false, true, true},
        {"--allow-network", std::nullopt, true, false, true},
    };
    for (const Case& c : cases) {
        Player g;
        g.w().GameSockets.allowNetwork = c.allowNetwork;
        if (c.answer) g.platform.headlessDialogs().queue({DialogAnswer::Text, *c.answer});
        g.run("CREATESOCKET 1\nCREATESOCKET 2\nLETS a$ = SOCKETLISTEN$(1, 0)\nLETS b$ = SOCKETLISTEN$(2, 0)");
        auto alerts = g.platform.transcript().ofType("alert");
        ASSERT_EQ(alerts.size(), c.asked ? 1u : 0u) << c.what;  // once for the run
        if (c.asked) {
            EXPECT_EQ(alerts[0]["message"], "Let other computers connect to this game on port 0?");
            EXPECT_EQ(alerts[0]["buttons"], (Json{"Don't Allow", "Allow"}));
        }
        EXPECT_EQ(g.str("a$").value_or("") == "127.0.0.1", !c.everyInterface) << c.what;
        // Either way this computer's programs reach it.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(uint16_t(g.w().GameSockets[1]->LocalPort()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0) << c.what;
        ::close(fd);
    }
}

TEST(SocketCommands, WhatWaitsToBeSentCountsAgainstTheMemoryBudget) {
    // Frames sent while the connection is being made wait in memory: sixty
    // sends of 64 MiB would hold 4 GiB. 4 MiB frames against a 16 MiB budget.
    Player g;
    g.w().engine.memoryBudget = size_t(16) << 20;
    g.run("CREATESOCKET 1\nCONNECTSOCKET 1 | \"127.0.0.1\" | " + std::to_string(FreePort(g)) +
              "\nLETS A$ = \"x\"\nFOR I = 1 TO 22\nLETS A$ = A$ + A$\nNEXT\nFOR I = 1 TO 60\n"
              "SOCKETSENDCMD 1 | \"BIG\" | A$\nNEXT",
          "Loc");
    EXPECT_EQ(g.lastError().rfind("OutOfMemoryException", 0), 0u) << g.lastError();
    EXPECT_LE(g.w().HeldBytes(), size_t(16) << 20);
}

// A Socket Error script that sends on the same closed socket queues the
// next error from inside the last one: each poll delivers the errors queued
// before it, so the events file, input, timers and closing get their turn
// between them (one poll delivered them all, for ever).
TEST(SocketCommands, AnErrorScriptThatCausesTheNextErrorWaitsForTheNextTurn) {
    Player g;
    g.card(1).Scripts[kCardSocketError] =
        Script("LETN n = n + 1\nIF n < 1000 THEN\nSOCKETSENDCMD ID | \"X\" | \"y\"\nEND IF");
    g.run("CREATESOCKET 1\nSOCKETSENDCMD 1 | \"X\" | \"y\"");
    for (int poll = 1; poll <= 3; ++poll) {
        g.platform.pollSockets(0);
        EXPECT_EQ(Num(g, "n"), poll);
    }
}

// A peer that connects to a listening game and never sends cannot keep the
// game's one place: the next peer takes it (the game hears of a connection
// again) and, once that one has spoken, no other is taken.
TEST(SocketCommands, APeerThatNeverSendsGivesWayToTheNext) {
    Player g;
    g.card(1).Scripts[kCardSocketConnected] = Script("LETN connects = connects + 1");
    g.card(1).Scripts[kCardSocketCmd] = Script("LETS got$ = CmdID$ + \":\" + CmdDATA$");
    g.run("CREATESOCKET 1\nLETS a$ = SOCKETLISTEN$(1, 0)");
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(uint16_t(g.w().GameSockets[1]->LocalPort()));
    auto dial = [&] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        if (rc == 0) return fd;
        ::close(fd);
        return -1;
    };
    const int silent = dial();
    ASSERT_GE(silent, 0);
    ASSERT_TRUE(PumpUntil({&g}, [&] { return Num(g, "connects") == 1; }));
    const int next = dial();
    ASSERT_GE(next, 0);
    ASSERT_TRUE(PumpUntil({&g}, [&] { return Num(g, "connects") == 2; }));
    const std::string frame = BuildFrame("MOVE", "1,2");
    ASSERT_EQ(::write(next, frame.data(), frame.size()), ssize_t(frame.size()));
    ASSERT_TRUE(PumpUntil({&g}, [&] { return Text(g, "got$") != std::nullopt; }));
    EXPECT_EQ(Text(g, "got$"), "MOVE:1,2");
    char byte;
    EXPECT_EQ(::read(silent, &byte, 1), 0);  // the silent one was let go
    const int late = dial();
    if (late >= 0) {
        // Connected at most in the kernel's queue: the game never takes it.
        for (int i = 0; i < 20; ++i) g.platform.pollSockets(5);
        ::close(late);
    }
    EXPECT_EQ(Num(g, "connects"), 2);
    ::close(silent);
    ::close(next);
}

// Where the player keeps settings per game, the answer to the listen
// question holds for the game's later runs: asked once, not again.
TEST(SocketCommands, TheListenAnswerIsKeptForTheGamesLaterRuns) {
    for (const char* answer : {"Allow", "Don't Allow"}) {
        std::map<std::string, std::string> kept;
        for (int run = 1; run <= 2; ++run) {
            Player g;
            g.game.memory.recall = [&](const std::string& k) -> std::optional<std::string> {
                auto at = kept.find(k);
                return at == kept.end() ? std::nullopt : std::optional<std::string>(at->second);
            };
            g.game.memory.keep = [&](const std::string& k, const std::string& v) { kept[k] = v; };
            if (run == 1) g.platform.headlessDialogs().queue({DialogAnswer::Text, answer});
            g.run("CREATESOCKET 1\nLETS a$ = SOCKETLISTEN$(1, 0)");
            EXPECT_EQ(g.platform.transcript().ofType("alert").size(), run == 1 ? 1u : 0u) << answer << run;
            EXPECT_EQ(g.str("a$").value_or("") == "127.0.0.1", std::string(answer) != "Allow") << answer << run;
        }
    }
}
