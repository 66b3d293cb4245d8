// kestrelite-tool test GAME DIR [--update]: golden transcripts. Each
// NAME.events in DIR is played headless by the player (with --dump-state) and
// its transcript compared, record by record, with NAME.transcript beside it.
#pragma once

#include <ostream>
#include <string>

namespace kl::tool {

struct GoldenRun {
    std::string player;  // the kestrelite program
    std::string game;
    std::string dir;
    bool update = false;  // rewrite every expected transcript
};

// One line per case and "N passed, N failed"; 0 when every case passed,
// 1 on any difference, 2 when DIR cannot be read.
int RunGoldenTests(const GoldenRun& run, std::ostream& out, std::ostream& err);

}  // namespace kl::tool
