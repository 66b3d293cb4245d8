/*
 * Turns argv into a CommandLine and either ends at once, with status 2 for a usage error and 0 for
 * help or version, or hands over to the run function the executable supplied.
 */
#include "player/PlayerMain.h"
#include "formats/text/Visible.h"

#include <cstdio>
#include <string>
#include <vector>

#include "formats/movie/MediaLog.h"

#ifndef KL_VERSION
#define KL_VERSION "0.0"
#endif

namespace kl {

namespace {
void Write(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }
}  // namespace

int PlayerMain(int argc, char** argv, PlayerRun run) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (!cl) {
        Write(stderr, NoteLine(error) + UsageText());
        return 2;
    }
    if (cl->help) {
        Write(stdout, UsageText());
        return 0;
    }
    if (cl->version) {
        Write(stdout, "kestrelite " KL_VERSION "\n");
        return 0;
    }
    // Set before run, so the setting already holds when the game opens.
    SetMediaLogVerbose(cl->verbose);
    // run takes argc by reference and may change this local copy.
    return run(argc, argv, *cl);
}

}  // namespace kl
