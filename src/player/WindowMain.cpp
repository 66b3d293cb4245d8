// kestrelite-window: the player with the Qt platform, started by `kestrelite`
// when a window is wanted (it takes the same command line, --headless too).
#include "player/HeadlessRun.h"
#include "player/PlayerMain.h"
#include "player/WindowRun.h"

namespace {

int Run(int& argc, char** argv, const kl::CommandLine& cl) {
    return cl.headless ? kl::RunHeadless(cl) : kl::RunWindow(argc, argv, cl);
}

}  // namespace

int main(int argc, char** argv) { return kl::PlayerMain(argc, argv, Run); }
