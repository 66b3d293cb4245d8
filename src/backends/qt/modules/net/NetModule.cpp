// kestrelite-qt-net: the TCP sockets, loaded by the player when a game first
// makes a socket (backends/qt/QtModules.h).
#include "backends/qt/QtModules.h"
#include "backends/qt/QtSocket.h"

namespace kl {

namespace {

class Net final : public QtNetModule {
public:
    std::unique_ptr<Socket> createSocket(const int& nested) override { return MakeQtSocket(nested); }
    std::string machineIPv4Address() override { return QtMachineIPv4Address(); }
};

}  // namespace

}  // namespace kl

extern "C" Q_DECL_EXPORT kl::QtNetModule* kl_qt_net_module(const kl::QtModuleHost*, int version) {
    static kl::Net net;
    return version == kl::kQtModuleVersion ? &net : nullptr;
}
