// The player's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kl {

// A line of a script, the script named as the player names its location in
// its messages and trace ("Card 3, Button 2", "SCORE Method"), letter case
// ignored; lines count from 1.
struct Breakpoint {
    std::string location;
    size_t line = 0;
    bool operator==(const Breakpoint&) const = default;
};

// "LOCATION:LINE" (split at the last colon). Nothing, with the reason in
// error, when LINE is not a whole number from 1 or the location is empty.
std::optional<Breakpoint> ParseBreakpoint(const std::string& text, std::string& error);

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
    std::vector<Breakpoint> breaks;  // --break LOCATION:LINE, each time given
    bool debug = false;      // --debug: the debugger window beside the game's
    bool showAreas = false;  // --show-areas: the click areas and buttons outlined with their numbers
    bool watch = false;      // --watch: GAME is a source folder, played again when a file of it changes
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
