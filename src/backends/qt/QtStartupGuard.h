// While the application is made, Qt's messages are held back: when no
// display can be opened Qt ends with a fatal message (and an abort); the
// player says so plainly instead and exits with status 1. Held messages are
// written out when the guard ends.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kl {

// From now on Qt's debug, info and warning messages are dropped, unless verbose.
void QuietQtMessages(bool verbose);

class QtStartupGuard {
public:
    QtStartupGuard();
    ~QtStartupGuard();
    QtStartupGuard(const QtStartupGuard&) = delete;
    QtStartupGuard& operator=(const QtStartupGuard&) = delete;

private:
    QtMessageHandler previous_;
    std::vector<QString> held_;
};

}  // namespace kl
