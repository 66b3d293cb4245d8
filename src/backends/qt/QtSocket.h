// The Qt socket: QTcpSocket and QTcpServer on the user-interface thread.
// Part of the net module (modules/net): the player reaches it through
// QtModules.h.
#pragma once

#include <memory>
#include <string>

#include "platform/Socket.h"

namespace kl {

// nested counts the script yields in progress (QtPlatform): events wait
// while it is above 0 and are delivered once the script has finished.
std::unique_ptr<Socket> MakeQtSocket(const int& nested);

// The machine's first non-loopback IPv4 address as dotted text, or 127.0.0.1.
std::string QtMachineIPv4Address();

// The code scripts see for a QAbstractSocket::SocketError (as an int).
int QtSocketErrorCode(int qtError);

}  // namespace kl
