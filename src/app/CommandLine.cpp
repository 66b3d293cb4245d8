#include "app/CommandLine.h"

#include "base/ArgumentParser.h"

namespace kl {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    std::vector<std::string> games;
    std::string scale = "auto";
    auto failed = ParseArguments(args,
                                 {{{"--help", "-h"}, &c.help},
                                  {{"--version"}, &c.version},
                                  {{"--headless"}, &c.headless},
                                  {{"--dump-state"}, &c.dumpState},
                                  {{"--verbose"}, &c.verbose},
                                  {{"--allow-any-file"}, &c.allowAnyFile},
                                  {{"--allow-launch"}, &c.allowLaunch},
                                  {{"--allow-network"}, &c.allowNetwork},
                                  {{"--events"}, nullptr, &c.eventsFile},
                                  {{"--transcript"}, nullptr, &c.transcriptFile},
                                  {{"--screenshot"}, nullptr, &c.screenshotFile},
                                  {{"--scale"}, nullptr, &scale},
                                  {{"--trace"}, nullptr, &c.traceFile},
                                  {{"--load-state"}, nullptr, &c.loadState},
                                  {{"--trace-skip"}, nullptr, &c.traceSkip},
                                  {{"--trace-only"}, nullptr, &c.traceOnly}},
                                 games, {.maxPositionals = 1});
    if (failed) {
        switch (failed->kind) {
        case ArgumentError::Kind::MissingValue: error = "option " + failed->argument + " needs a value"; break;
        case ArgumentError::Kind::UnknownOption: error = "unknown option " + failed->argument; break;
        case ArgumentError::Kind::ExtraArgument: error = "more than one GAME given"; break;
        }
        return std::nullopt;
    }
    if (!games.empty()) c.game = games[0];
    if (scale != "auto") {
        if (scale.size() != 1 || scale[0] < '1' || scale[0] > '8') {
            error = "--scale takes a whole number from 1 to 8, or auto";
            return std::nullopt;
        }
        c.scale = scale[0] - '0';
    }
    return c;
}

std::string UsageText() {
    return "Usage: kestrelite [GAME] [options]\n"
           "Plays a Kestrelite game. GAME is a kestrelite.dat, a folder holding one, a\n"
           ".app bundle, or a .zip or .tar archive of one; without GAME the player looks\n"
           "in the Resources folder two levels above its own executable, then shows its\n"
           "library of the games played before.\n\n"
           "Options:\n"
           "  --headless           run without a window, in virtual time\n"
           "  --events FILE        read input events from FILE (- for standard input)\n"
           "  --transcript FILE    write what a user would notice as JSON lines (- for standard output)\n"
           "  --dump-state         end the transcript with a record of the game's state\n"
           "  --screenshot FILE    write a PNG of the game window at the end\n"
           "  --scale N|auto       draw the window N times its size (1 to 8); auto, the\n"
           "                       default, takes the largest that fits 80 % of the screen;\n"
           "                       Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it while playing\n"
           "  --allow-any-file     let a trusted game's scripts reach files outside its own\n"
           "                       folder, the preferences and the temporary folder\n"
           "  --allow-launch       let a trusted game open any address or file, and start\n"
           "                       programs, without asking first\n"
           "  --allow-network      let other computers connect to a trusted game that listens,\n"
           "                       without asking first\n"
           "  --load-state FILE    put back a save state of the game before the first event\n"
           "  --trace FILE         write every script line run and variable change as JSON lines\n"
           "                       (- for standard error)\n"
           "  --verbose            show the media libraries' notes on damaged movies and sounds,\n"
           "                       and whether the kernel (Landlock) limits the player's files\n"
           "  --trace-skip PATTERNS  leave out the lines of scripts whose location matches\n"
           "                       (* any text, ? one character, | between patterns),\n"
           "                       e.g. \"*Timer*\"\n"
           "  --trace-only PATTERNS  trace only the lines of scripts whose location matches\n"
           "  --help               show this text\n"
           "  --version            show the version\n\n"
           "Exit status: 0 after a normal end, 1 after a script error or fatal alert,\n"
           "2 for a usage error.\n";
}

}  // namespace kl
