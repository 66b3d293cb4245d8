/*
 * Turns the player's argument strings into one CommandLine value, or into no value and a message
 * for the user. The shared argument parser first sorts the words into flags, values and the GAME;
 * what needs more than storing (breakpoints, scale, pairs of options that exclude each other) is
 * checked afterwards, on the collected strings. The first problem found ends the parse, so error
 * holds a single message. File names, patterns and GAME are passed on as typed, without opening or
 * testing them. The usage text is a separate literal that has to be kept in step with the option
 * table by hand.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "base/ArgumentParser.h"

namespace kl {

// Works on the text alone: whether the location names a script, or the script has that many lines,
// is not checked here. On success error is left untouched, so callers must go by the returned
// optional and not by error being empty.
std::optional<Breakpoint> ParseBreakpoint(const std::string& text, std::string& error) {
    // Searching from the end lets a location contain colons itself. "Card 3, Button 2:4" splits at
    // index 16 into the location "Card 3, Button 2" and the line text "4"; ":4" has its colon at 0
    // and is refused for its empty location.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "--break takes LOCATION:LINE, e.g. \"Card 3, Button 2:4\"";
        return std::nullopt;
    }
    Breakpoint b{text.substr(0, colon), 0};
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, b.line);
    // from_chars reports an empty number or one too large for size_t through ec, and takes no
    // leading space or plus sign. It stops quietly at the first character that is no digit, so
    // "4x" is caught only by end not reaching last. Zero parses well but is refused because lines
    // count from 1.
    if (ec != std::errc() || end != last || first == last || b.line == 0) {
        error = "--break " + text + ": the line must be a whole number from 1";
        return std::nullopt;
    }
    return b;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    std::vector<std::string> games;
    // Kept as text because the option table stores strings; the word "auto" leaves c.scale at its
    // default of 0.
    std::string scale = "auto";
    std::vector<std::string> breaks;
    // Each entry gives the option's spellings and then the place for its result: a bool for a
    // flag, a string for a value, or a vector for an option that may be repeated. The pointers
    // lead into c and the locals above, so these must be declared before the call. The limit of
    // one positional is what makes a second GAME an error.
    auto failed = ParseArguments(args,
                                 {{{"--help", "-h"}, &c.help},
                                  {{"--version"}, &c.version},
                                  {{"--headless"}, &c.headless},
                                  {{"--dump-state"}, &c.dumpState},
                                  {{"--verbose"}, &c.verbose},
                                  {{"--allow-any-file"}, &c.allowAnyFile},
                                  {{"--allow-launch"}, &c.allowLaunch},
                                  {{"--allow-network"}, &c.allowNetwork},
                                  {{"--debug"}, &c.debug},
                                  {{"--show-areas"}, &c.showAreas},
                                  {{"--watch"}, &c.watch},
                                  {{"--break"}, nullptr, nullptr, &breaks},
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
        // There is no default case: a kind added to ArgumentError needs its own message here, or
        // error keeps whatever the caller passed in.
        switch (failed->kind) {
        case ArgumentError::Kind::MissingValue: error = "option " + failed->argument + " needs a value"; break;
        case ArgumentError::Kind::UnknownOption: error = "unknown option " + failed->argument; break;
        case ArgumentError::Kind::ExtraArgument: error = "more than one GAME given"; break;
        }
        return std::nullopt;
    }
    if (!games.empty()) c.game = games[0];
    // Breakpoints keep the order given, and duplicates stay. One bad entry discards the whole
    // command line, with the message ParseBreakpoint has set.
    for (const std::string& b : breaks) {
        auto point = ParseBreakpoint(b, error);
        if (!point) return std::nullopt;
        c.breaks.push_back(std::move(*point));
    }
    // Neither c.help nor c.version is looked at in these checks, so a conflicting pair is a usage
    // error even beside --help.
    if (c.watch && c.headless) {
        error = "--watch plays in a window, not with --headless";
        return std::nullopt;
    }
    // Only the debugger window is ruled out; c.breaks is not tested, so breakpoints pass with or
    // without --headless.
    if (c.debug && c.headless) {
        error = "--debug opens a window, not with --headless (--break works headless)";
        return std::nullopt;
    }
    if (scale != "auto") {
        // The length test comes first, so scale[0] is read only from a one-character string. "12"
        // and an empty value fail on length, "0" and "9" on range; 0 must stay out because it
        // stands for auto in c.scale. "3" becomes '3' - '0' = 3.
        if (scale.size() != 1 || scale[0] < '1' || scale[0] > '8') {
            error = "--scale takes a whole number from 1 to 8, or auto";
            return std::nullopt;
        }
        c.scale = scale[0] - '0';
    }
    return c;
}

// An option added to the table in ParseCommandLine shows up here only when its lines are written
// in too, and the scale limits are repeated in this text.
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
           "  --break LOCATION:LINE  stop before that line of a script, e.g. \"Card 3, Button 2:4\"\n"
           "                       (repeatable): headless and without --debug a break record\n"
           "                       with the variables goes into the transcript and the game\n"
           "                       goes on; with --debug the game is held there\n"
           "  --debug              open the debugger window beside the game's: variables,\n"
           "                       sprites, the scripts with their breakpoints, stepping\n"
           "  --show-areas         outline the click areas and buttons with their numbers\n"
           "                       (in the window and in screenshots)\n"
           "  --watch              GAME is a source folder: play it again when one of its\n"
           "                       files changes, back on the card that was showing\n"
           "  --help               show this text\n"
           "  --version            show the version\n\n"
           "Exit status: 0 after a normal end, 1 after a script error or fatal alert,\n"
           "2 for a usage error.\n";
}

}  // namespace kl
