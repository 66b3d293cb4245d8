// CREATESOCKET, CONNECTSOCKET, SOCKETSENDCMD, CLOSESOCKET and KILLSOCKET,
// and the function SOCKETLISTEN$. Scripts number their sockets 1 to 10.
// The commands evaluate every argument first, ending the run as soon as one
// evaluation has stopped the game, then check the number itself (10.5 is
// outside, 1.5 is socket 1); the function truncates first. No command waits
// for the network: what happens arrives later as socket events.
#include "net/EZprotocol.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Numbers.h"

namespace kl {

namespace {

std::string InvalidNumber(double v) { return "Invalid socket number: " + Str(v); }
std::string Uninitialized(double v) { return "Tried to access uninitialized socket ID \"" + Str(v) + "\"."; }

Flow Fail(GameWindow& w, const ScriptRun& run, const std::string& line, const std::string& message) {
    GameMethods::ShowError(w.game, run.location, line, message);
    return Flow::End;
}

bool ValidSocketNumber(double v) { return v >= 1 && v <= 10; }

// The socket a command names, or null after reporting why there is none.
EZprotocol* Named(GameWindow& w, const ScriptRun& run, const std::string& line, double v) {
    if (!ValidSocketNumber(v)) {
        Fail(w, run, line, InvalidNumber(v));
        return nullptr;
    }
    EZprotocol* ez = w.GameSockets[size_t(TruncToInt(v))].get();
    if (!ez) Fail(w, run, line, Uninitialized(v));
    return ez;
}

SocketObserver* Observer(GameWindow& w) { return w.game.observer; }

}  // namespace

Flow Cmd_CREATESOCKET(GameWindow& w, ScriptRun& run, const std::string& line) {
    double v = w.Math(run.Args());
    if (!w.game.Running) return Flow::End;
    if (!ValidSocketNumber(v)) return Fail(w, run, line, InvalidNumber(v));
    int n = TruncToInt(v);
    w.CreateSocket(n);
    if (auto* o = Observer(w)) o->socketCreated(n);
    return Flow::Next;
}

Flow Cmd_CONNECTSOCKET(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    double v = w.Math(units.Arg(1));
    if (!w.game.Running) return Flow::End;
    std::string address = w.ProcessString(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    double port = w.Math(units.Arg(3));
    if (!w.game.Running) return Flow::End;
    EZprotocol* ez = Named(w, run, line, v);
    if (!ez) return Flow::End;
    ez->Address = address;
    ez->Port = TruncToInt(port);
    if (auto* o = Observer(w)) o->socketConnecting(ez->MyIDnum, ez->Address, ez->Port);
    ez->Connect();
    return Flow::Next;
}

Flow Cmd_SOCKETSENDCMD(GameWindow& w, ScriptRun& run, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(run.Args());
    double v = w.Math(units.Arg(1));
    if (!w.game.Running) return Flow::End;
    std::string id = w.ProcessString(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    std::string data = w.ProcessString(units.Arg(3));
    if (!w.game.Running) return Flow::End;
    EZprotocol* ez = Named(w, run, line, v);
    if (!ez) return Flow::End;
    if (auto* o = Observer(w)) o->socketSent(ez->MyIDnum, id, data);
    // The frame waits to go out: it counts against the memory budget.
    w.engine.CheckGrowth(id.size() + data.size() + 16);
    ez->sendCommand(id, data);
    return Flow::Next;
}

Flow Cmd_CLOSESOCKET(GameWindow& w, ScriptRun& run, const std::string& line) {
    double v = w.Math(run.Args());
    if (!w.game.Running) return Flow::End;
    EZprotocol* ez = Named(w, run, line, v);
    if (!ez) return Flow::End;
    ez->Close();  // the socket stays and may connect or listen again
    if (auto* o = Observer(w)) o->socketClosed(ez->MyIDnum);
    return Flow::Next;
}

Flow Cmd_KILLSOCKET(GameWindow& w, ScriptRun& run, const std::string& line) {
    double v = w.Math(run.Args());
    if (!w.game.Running) return Flow::End;
    if (!Named(w, run, line, v)) return Flow::End;
    int n = TruncToInt(v);
    // The position is emptied without a Close; dropping the socket still
    // ends its connection, so nothing is left open with no owner.
    w.GameSockets[size_t(n)].reset();
    if (auto* o = Observer(w)) o->socketKilled(n);
    return Flow::Next;
}

namespace {
// Whether a listening socket answers other computers. Unless --allow-network
// says so, the game's first listen asks; the answer holds for the run and,
// where the player keeps settings per game, for the game's later runs.
// Declined, the socket listens on this computer's loopback address only.
constexpr const char* kNetworkAnswer = "othersMayConnect";
bool OthersMayConnect(GameWindow& w, int port) {
    SocketSlots& s = w.GameSockets;
    if (s.allowNetwork) return true;
    const Game::Memory& memory = w.game.memory;
    if (!s.othersMayConnect && memory.recall) {
        if (std::optional<std::string> kept = memory.recall(kNetworkAnswer)) s.othersMayConnect = *kept == "Allow";
    }
    if (!s.othersMayConnect) {
        MessageBoxRequest req;
        req.icon = AlertIcon::Caution;
        req.message = "Let other computers connect to this game on port " + std::to_string(port) + "?";
        req.explanation = "Otherwise only programs on this computer can connect to it.";
        req.action = "Don't Allow";
        req.alternate = "Allow";
        const std::string answer = w.platform.dialogs().messageBox(req);
        s.othersMayConnect = answer == "Allow";
        if (memory.keep) memory.keep(kNetworkAnswer, *s.othersMayConnect ? "Allow" : "Don't Allow");
    }
    return *s.othersMayConnect;
}
}  // namespace

// SOCKETLISTEN$(number, port): listens and gives the machine's address.
std::string fnSOCKETLISTEN(GameWindow& w, const Call& c) {
    int n = TruncToInt(w.Math(c.Arg(1)));
    if (!w.game.Running) return "";
    if (n < 1 || n > 10) {
        w.engine.Error(c.operand, InvalidNumber(n));
        return "";
    }
    int port = TruncToInt(w.Math(c.Arg(2)));
    if (!w.game.Running) return "";
    EZprotocol* ez = w.GameSockets[size_t(n)].get();
    if (!ez) {
        w.engine.Error(c.operand, Uninitialized(n));
        return "";
    }
    ez->Port = port;
    ez->Listen(OthersMayConnect(w, port));
    std::string address = ez->LocalAddress();
    if (auto* o = Observer(w)) {
        // Port 0 takes any free port: the record names the one taken.
        o->socketListening(n, ez->state() == SocketState::Listening ? ez->LocalPort() : port, address);
    }
    return address;
}

namespace {
const KeywordRow kSocketCommands[] = {
    {"CREATESOCKET", Match::Whole, OnWindow<Cmd_CREATESOCKET>},
    {"CONNECTSOCKET", Match::Whole, OnWindow<Cmd_CONNECTSOCKET>, {}, 3, 3},
    {"SOCKETSENDCMD", Match::Whole, OnWindow<Cmd_SOCKETSENDCMD>, {}, 3, 3},
    {"CLOSESOCKET", Match::Whole, OnWindow<Cmd_CLOSESOCKET>},
    {"KILLSOCKET", Match::Whole, OnWindow<Cmd_KILLSOCKET>},
};
const TextRow kSocketFunctions[] = {
    {"SOCKETLISTEN$", Match::Prefix, OnWindowText<fnSOCKETLISTEN>},
};
}  // namespace

void AddNetBuiltins(script::Engine& e) { e.AddBuiltins(kSocketCommands, {}, kSocketFunctions); }

}  // namespace kl
