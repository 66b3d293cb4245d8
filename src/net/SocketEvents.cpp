// The socket table of the game window and the three socket events: a
// connection made, a command received, an error. Each sets the variables
// the scripts read (ID, and CmdID$ and CmdDATA$ or Error), then runs the
// current card's script of the event's slot and the game's global script.
// Unlike the window events the global script runs without a test of the run
// flag; the engine itself runs no line once the game has stopped.
#include "net/EZprotocol.h"
#include "presentation/GameWindow.h"

namespace kl {

SocketSlots::SocketSlots() = default;
SocketSlots::~SocketSlots() = default;

size_t SocketSlots::HeldBytes() const {
    size_t n = 0;
    for (const auto& ez : *this)
        if (ez) n += ez->HeldBytes();
    return n;
}

namespace {
void RunSocketScripts(GameWindow& w, int cardSlot, const std::string& suffix, int globalSlot,
                      const std::string& globalLocation) {
    std::string location = w.CardLocation(suffix);
    auto c = w.CurrentCard();
    std::string script = c && size_t(cardSlot) < c->Scripts.size() ? c->Scripts[size_t(cardSlot)] : std::string();
    w.ExecuteScript(script, location);
    w.ExecuteScript(w.game.GlobalScript(globalSlot), globalLocation);
}
}  // namespace

void GameWindow::CreateSocket(int n) {
    auto ez = std::make_unique<EZprotocol>(platform.createSocket(), n);
    // The handlers only pass n on: a script they run may discard the socket,
    // and with it these handlers.
    ez->setHandlers({[this, n] { Socket_Connected(n); },
                     [this, n](const std::string& id, const std::string& data) { Socket_CommandReceived(n, id, data); },
                     [this, n](int code) { Socket_Error(n, code); }});
    // A socket already there is dropped; dropping it ends its connection.
    GameSockets[size_t(n)] = std::move(ez);
}

void GameWindow::Socket_Connected(int n) {
    if (const EZprotocol* ez = GameSockets[size_t(n)].get(); ez && ez->Accepted() && game.observer)
        game.observer->socketAccepted(n, ez->LocalPort());
    SetVariable("ID", n);
    RunSocketScripts(*this, kCardSocketConnected, ", Socket Connected Event", kGlobalSocketConnected,
                     "Global Socket Connected Event");
}

void GameWindow::Socket_CommandReceived(int n, const std::string& id, const std::string& data) {
    if (game.observer) game.observer->socketReceived(n, id, data);
    SetStringVariable("CmdID$", id);
    SetStringVariable("CmdDATA$", data);
    SetVariable("ID", n);
    RunSocketScripts(*this, kCardSocketCmd, ", Socket Cmd. Rcv'd Event", kGlobalSocketCmd,
                     "Global Socket Cmd. Rcv'd Event");
}

void GameWindow::Socket_Error(int n, int code) {
    if (game.observer) game.observer->socketError(n, code);
    SetVariable("ID", n);
    SetVariable("Error", code);
    RunSocketScripts(*this, kCardSocketError, ", Socket Error Event", kGlobalSocketError, "Global Socket Error Event");
}

}  // namespace kl
