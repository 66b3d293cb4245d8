// kestrelite: the player. Plays headless itself, without loading Qt; for a
// window it hands the same command line to the window player beside it.
#include <cstdio>

#include "player/HeadlessRun.h"
#include "player/PlayerMain.h"
#include "player/WindowLauncher.h"

namespace {

int Run(int& argc, char** argv, const kl::CommandLine& cl) {
    if (cl.headless) return kl::RunHeadless(cl);
#ifdef KL_WITH_QT
    return kl::ExecWindowPlayer(argv);
#else
    // A build without Qt has no windows: it plays headless whatever it is told.
    std::fputs("kestrelite: this build has no window support; playing headless\n", stderr);
    return kl::RunHeadless(cl);
#endif
}

}  // namespace

int main(int argc, char** argv) { return kl::PlayerMain(argc, argv, Run); }
