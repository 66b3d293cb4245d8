// The player's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kl {

struct CommandLine {
    std::string game;        // GAME: a kestrelite.dat, a folder holding one, or a .app bundle
    bool headless = false;
    std::string eventsFile;  // --events FILE ("-" for standard input)
    std::string transcriptFile;  // --transcript FILE ("-" for standard output)
    bool dumpState = false;
    std::string loadState;   // --load-state FILE: a save state put back before the first event
    bool verbose = false;  // the media libraries' log on standard error
    std::string traceFile;   // --trace FILE ("-" for standard error): every script line and variable change
    std::string traceSkip;   // --trace-skip PATTERNS: locations whose lines the trace leaves out ("|" between patterns)
    std::string traceOnly;   // --trace-only PATTERNS: the only locations whose lines the trace writes
    std::string screenshotFile;  // --screenshot FILE: the picture area (headless) or the window (Qt)
    bool allowAnyFile = false;   // --allow-any-file: the game's scripts may reach every file
    bool allowLaunch = false;    // --allow-launch: open any address or file without asking
    bool allowNetwork = false;   // --allow-network: listening sockets answer other computers without asking
    // --scale N (1 to 8) or auto: the window drawn N times its size; 0 = auto,
    // the largest whole factor at which it fits 80 % of the screen.
    int scale = 0;
    bool help = false, version = false;
};

// Parses argv[1..]; on a usage error returns nothing and sets error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace kl
