#include "app/CommandLine.h"

namespace kl {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version") c.version = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--dump-state") c.dumpState = true;
        else if (a == "--events") { if (!value(c.eventsFile)) return std::nullopt; }
        else if (a == "--transcript") { if (!value(c.transcriptFile)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(c.screenshotFile)) return std::nullopt; }
        else if (a == "--trace") { if (!value(c.traceFile)) return std::nullopt; }
        else if (a.size() > 1 && a[0] == '-' && a != "-") {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (c.game.empty()) c.game = a;
        else {
            error = "more than one GAME given";
            return std::nullopt;
        }
    }
    return c;
}

std::string UsageText() {
    return "Usage: kestrelite [GAME] [options]\n"
           "Plays a Kestrelite game. GAME is a kestrelite.dat, a folder holding one, or a\n"
           ".app bundle; without GAME the player looks in the Resources folder two levels\n"
           "above its own executable.\n\n"
           "Options:\n"
           "  --headless           run without a window, in virtual time\n"
           "  --events FILE        read input events from FILE (- for standard input)\n"
           "  --transcript FILE    write what a user would notice as JSON lines (- for standard output)\n"
           "  --dump-state         end the transcript with a record of the game's state\n"
           "  --screenshot FILE    write a PNG of the game window at the end\n"
           "  --trace FILE         write every script line run and variable change as JSON lines\n"
           "                       (- for standard error)\n"
           "  --help               show this text\n"
           "  --version            show the version\n\n"
           "Exit status: 0 after a normal end, 1 after a script error or fatal alert,\n"
           "2 for a usage error.\n";
}

}  // namespace kl
