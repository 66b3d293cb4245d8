#include "app/StartupReport.h"

#include "app/CommandLine.h"
#include "base/Paths.h"
#include "platform/FileSystem.h"
#include "formats/text/Visible.h"

namespace kl::StartupReport {

std::string LookedAt(const FileSystem& fs, const std::string& gameArg) {
    if (!gameArg.empty()) return gameArg;
    return ChildPath(ParentFolder(ParentFolder(fs.executablePath())), "Resources");
}

bool HasSettingsRecord(std::string_view bytes) {
    if (bytes.size() < 2) return false;
    const size_t length = size_t(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1]);
    if (2 + length > bytes.size()) return false;
    std::string_view s = bytes.substr(2, length);
    // The card count, the game's name, three flags and the About text, which
    // every version of the settings holds (later fields may be missing): the
    // name and the text are counted by their first byte.
    size_t at = 2;
    auto counted = [&]() {
        if (at >= s.size()) return false;
        at += 1 + uint8_t(s[at]);
        return at <= s.size();
    };
    if (!counted()) return false;
    at += 3;
    return counted();
}

void NotFound(std::ostream& err, const FileSystem& fs, const std::string& gameArg) {
    const std::string where = LookedAt(fs, gameArg);
    if (gameArg.empty()) {
        err << NoteLine("no game given, and no kestrelite.dat in " + where) << UsageText();
        return;
    }
    err << NoteLine("no game at " + where + " (looked for a kestrelite.dat, a folder holding one, or a .app bundle)");
}

void CannotRead(std::ostream& err, const std::string& path) { err << NoteLine("cannot read " + path); }

std::string NotAGameText(const std::string& path) {
    return path + " is not a Kestrelite game (it has no settings record)";
}

void NotAGame(std::ostream& err, const std::string& path) {
    err << NoteLine(NotAGameText(path));
}

}  // namespace kl::StartupReport
